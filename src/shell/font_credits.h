// font_credits.h - the makers of the four font faces the data folder ships
// (copied in by tools/assetgen/fonts.cpp), as each face's own metadata names
// them; the About tab's credit lines are built from these.
#pragma once

inline constexpr const char* FontCreditMain1 = "Ascender Corporation";  // "SVBasicManual.ttf"
inline constexpr const char* FontCreditMain2 = "Jonas Hecksher";        // "November.ttf"
inline constexpr const char* FontCreditSub = "Lukasz Dziedzic";         // "Blue Highway.ttf"
inline constexpr const char* FontCreditDisplay = "Johan Aakerlund";     // "Acknowledge TT ZMT.ttf"
