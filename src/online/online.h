// online.h - the Online tab: login form, table refresh and upload.
#pragma once

// Runs once in every title frame; draws only while the Online tab shows.
void OnlineSection(int panelX, int panelW, int titleTab);
