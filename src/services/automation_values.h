// The values the export sends to the spreadsheet program besides text: a date or time as
// the program's serial (days since 1899/12/30), and how such values read in a call log.
#pragma once

#include <string>

namespace spreadsheet {

// The serial of a date (year from 1901) and of a time of day.
double DateSerial(int year, int month, int day);
double TimeSerial(int hour, int minute, int second);

// A serial as the sheet would show it: "yyyy/mm/dd" for a whole day, "hh:mm" (with ":ss"
// when the seconds are not 0) below one day, both joined by a blank otherwise.
std::string SerialText(double serial);

// A number as the shortest text that reads back as the same number ("7.025", "12").
std::string NumberText(double value);

}  // namespace spreadsheet
