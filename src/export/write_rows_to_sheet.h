// WriteRowsToSheet: the row set into a new workbook of the spreadsheet program, with the
// progress bar stepping every ten rows and Esc asking whether to stop. Automation errors
// reach the caller as spreadsheet::AutomationError; the cursor and the progress bar are
// put back on every way out.
#pragma once

#include "ui/not_in_core.h"

#include <string>
#include <vector>

#include "export/cell_types.h"
#include "services/automation.h"
#include "ui/controls.h"

namespace spreadsheet {

inline constexpr const char* kSpreadsheetProgId = "Excel.Application";

// False when no spreadsheet program is registered, or when one is but does not start
// (`not_started` then holds why); nothing was written.
bool WriteRowsToSheet(const AutomationFactory& automation, const std::vector<std::string>& rows,
                      ui::TProgressBar* progress, std::string& not_started,
                      ExportColumns columns = ExportColumns::kDatabase);

}  // namespace spreadsheet
