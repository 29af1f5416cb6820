// font_credits.h - the makers of the four font faces the data folder ships
// (copied in by tools/assetgen/fonts.cpp), as each face's own metadata names
// them; the About tab's credit lines are built from these, short enough for
// the side panel at every screen size.
#pragma once

inline constexpr const char* FontCreditMain1 = "Ascender Corp.";        // "SVBasicManual.ttf": Open Sans Condensed Bold
inline constexpr const char* FontCreditMain2 = "Jonas Hecksher";        // "November.ttf": Play
inline constexpr const char* FontCreditSub = "Ascender Corp.";          // "Blue Highway.ttf": Open Sans Extrabold
inline constexpr const char* FontCreditDisplay = "Johan Aakerlund";     // "Acknowledge TT ZMT.ttf": Comfortaa
