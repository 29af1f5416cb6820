// online.h - the Online tab: login form, table refresh and upload.
#pragma once

#include <string>

extern int motds;                       // message lines of the last login, MOTD[1..motds]

// Runs once in every title frame; draws only while the Online tab shows.
void OnlineSection(int panelX, int panelW, int titleTab);
// The account texts as the score service may see them ("_" for unsafe characters).
void SanitiseAccount(std::string& text);
