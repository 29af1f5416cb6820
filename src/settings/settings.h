// settings.h - the settings overlay that slides down on Tab.
#pragma once

int Option();       // once per frame from the frame routine
