// A stand-in spreadsheet automation server for the end-to-end tests: an object model of
// application, workbooks, workbook, sheets, sheet, ranges and borders behind IDispatch,
// recording every call and keeping the cells it was given (see README.md).
#include <windows.h>
#include <oleauto.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// {6C0F3B52-8E1D-4C7A-9B7E-2F4D5A6B7C81}
const CLSID kServerClsid = {0x6c0f3b52, 0x8e1d, 0x4c7a, {0x9b, 0x7e, 0x2f, 0x4d, 0x5a, 0x6b, 0x7c, 0x81}};

// Counts live Node objects of every instance; DllCanUnloadNow allows unloading only at zero.
LONG g_objects = 0;

// The order must match kNames in KindName, which is indexed by the enum value.
enum class Kind { kApplication, kWorkbooks, kWorkbook, kSheets, kSheet, kRange, kBorder };

const char* KindName(Kind kind) {
  static const char* const kNames[] = {"Application", "Workbooks", "Workbook", "Sheets",
                                       "Sheet",       "Range",     "Border"};
  // Names the kind at the start of each logged call line, such as "Range.Value=...".
  return kNames[static_cast<int>(kind)];
}

// The members of each kind; a dispatch id is the index in this table plus one.
struct Member {
  Kind kind;
  // Matched without regard to case by GetIDsOfNames.
  const wchar_t* name;
  Kind gives;  // the kind of object a get or call returns, if any
};
// Rows whose `gives` is their own kind (Visible, Value, Rows and the like) make a get return a new
// object of that kind, so a chain such as Rows then AutoFit works. Invoke answers Caption and
// AutoFit with a text and a boolean instead. A put returns no object, whatever `gives` says.
const Member kMembers[] = {
    {Kind::kApplication, L"WorkBooks", Kind::kWorkbooks},
    {Kind::kApplication, L"Visible", Kind::kApplication},
    {Kind::kApplication, L"Caption", Kind::kApplication},
    {Kind::kWorkbooks, L"Add", Kind::kWorkbook},
    {Kind::kWorkbook, L"WorkSheets", Kind::kSheets},
    {Kind::kSheets, L"Item", Kind::kSheet},
    {Kind::kSheet, L"Range", Kind::kRange},
    {Kind::kSheet, L"Cells", Kind::kRange},
    {Kind::kRange, L"NumberFormatLocal", Kind::kRange},
    {Kind::kRange, L"Value", Kind::kRange},
    {Kind::kRange, L"HorizontalAlignment", Kind::kRange},
    {Kind::kRange, L"VerticalAlignment", Kind::kRange},
    {Kind::kRange, L"Rows", Kind::kRange},
    {Kind::kRange, L"Columns", Kind::kRange},
    {Kind::kRange, L"AutoFit", Kind::kRange},
    {Kind::kRange, L"Borders", Kind::kBorder},
    {Kind::kBorder, L"LineStyle", Kind::kBorder},
    {Kind::kBorder, L"Weight", Kind::kBorder},
};
constexpr int kMemberCount = sizeof kMembers / sizeof kMembers[0];

// Sizes the output first and then fills it. With length -1 the terminating NUL is counted and
// copied too, which is why callers pass the result through .c_str() to drop it.
std::string Narrow(const wchar_t* text, int length) {
  const int size = WideCharToMultiByte(932, 0, text, length, nullptr, 0, nullptr, nullptr);
  std::string result(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(932, 0, text, length, result.data(), size, nullptr, nullptr);
  return result;
}

// An unset variable reads as empty, so every setting has a "not given" value: no log, no rejected
// name, and 0 from atoi for the numbers.
std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// What the whole server records, shared by its objects.
class Recorder {
 public:
  // A fail index of 0 is never reached, because calls are numbered from 1. A delay of 0 means no
  // sleep. The log file is truncated and opened only when a path is given.
  Recorder()
      : log_path_(Environment("SORVANO_SHEET_LOG")),
        fail_at_(std::atoi(Environment("SORVANO_SHEET_FAIL_AT").c_str())),
        rejected_(Environment("SORVANO_SHEET_REJECT")),
        delay_ms_(std::atoi(Environment("SORVANO_SHEET_DELAY_MS").c_str())) {
    if (!log_path_.empty()) log_ = std::fopen(log_path_.c_str(), "wb");
  }
  ~Recorder() {
    if (log_) std::fclose(log_);
  }

  // Records one call; false when this call is the one to fail.
  bool Record(const std::string& line) {
    // Calls are numbered across every object that shares this recorder, so the fail index picks
    // one call of the whole session.
    ++calls_;
    if (delay_ms_ > 0) Sleep(static_cast<DWORD>(delay_ms_));
    if (log_) {
      std::fprintf(log_, "%s\n", line.c_str());
      // Flushed after each line, so a test reading the log sees every call recorded so far.
      std::fflush(log_);
    }
    return calls_ != fail_at_;
  }
  int calls() const { return calls_; }
  // A name equal to the rejected one, ignoring case, is refused on lookup whatever the object's
  // kind. An empty setting rejects nothing.
  bool Rejects(const std::string& name) const {
    return !rejected_.empty() && CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, name.c_str(), -1,
                                                rejected_.c_str(), -1) == CSTR_EQUAL;
  }

  // Keyed by (row, column), as CellOf and Cells produce them, so the map's order is row by row,
  // left to right.
  std::map<std::pair<int, int>, std::string> cells;
  // The type each cell got, as the real program gives it: 't' text, 'n' number, 'd' date,
  // 'h' time, 'e' empty, '?' a text sent bare into a cell not formatted as text (the real
  // program would read it as it reads typing: a number, a date, a formula).
  std::map<std::pair<int, int>, char> types;
  struct FormatRange {
    std::pair<int, int> first, last;
    std::string format;
  };
  // Kept in the order NumberFormatLocal was assigned, each with the first and last cell of the
  // range it was assigned on.
  std::vector<FormatRange> formats;

  // The last assigned range that covers the cell decides, so a later format other than "@" over an
  // earlier "@" makes the cell not text. A cell that no range covers is not text.
  bool TextFormat(std::pair<int, int> cell) const {
    bool text = false;
    for (const FormatRange& range : formats) {
      if (cell.first >= range.first.first && cell.first <= range.last.first && cell.second >= range.first.second &&
          cell.second <= range.last.second) {
        text = range.format == "@";
      }
    }
    return text;
  }

  // Writes two tables of the same layout, the texts and then the type letters, so the two files
  // line up cell for cell.
  void DumpCells() const {
    DumpTable(".cells", cells);
    std::map<std::pair<int, int>, std::string> letters;
    for (const auto& [cell, type] : types) letters[cell] = std::string(1, type);
    DumpTable(".types", letters);
  }

 private:
  // Rows are parted by LF and cells by tab, with empty rows and columns filled in so that
  // positions match. For cells (1,1) "A" and (3,2) "B" the output is "A\n\n\tB\n". A cell in row 0
  // or column 0 gets no separators of its own.
  void DumpTable(const char* suffix, const std::map<std::pair<int, int>, std::string>& table) const {
    if (log_path_.empty()) return;
    // Written beside and then moved into place: a test that sees the file reads it whole.
    const std::string path = log_path_ + suffix;
    const std::string part = path + ".part";
    FILE* out = std::fopen(part.c_str(), "wb");
    if (!out) return;
    int row = 0, column = 0;
    for (const auto& [cell, text] : table) {
      while (row < cell.first) {
        if (row > 0) std::fputc('\n', out);
        ++row;
        column = 1;
      }
      while (column < cell.second) {
        std::fputc('\t', out);
        ++column;
      }
      std::fputs(text.c_str(), out);
    }
    if (row > 0) std::fputc('\n', out);
    std::fclose(out);
    MoveFileExA(part.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
  }

  std::string log_path_;
  int fail_at_;
  std::string rejected_;
  int delay_ms_;
  FILE* log_ = nullptr;
  int calls_ = 0;
};

// A date as the sheet shows it: "yyyy/mm/dd" for a whole day, "hh:mm" (":ss" when the
// seconds are not 0) below one day, both joined by a blank otherwise.
std::string DateText(DATE date) {
  SYSTEMTIME time{};
  // A value outside the range the conversion accepts is shown as "?".
  if (!VariantTimeToSystemTime(date, &time)) return "?";
  char text[64];
  std::string result;
  // A value of 1 or more carries a day: 2.5 gives "1900/01/01 12:00". Below 1 only the time is
  // shown, so 0.75 gives "18:00".
  if (date >= 1) {
    wsprintfA(text, "%04d/%02d/%02d", time.wYear, time.wMonth, time.wDay);
    result = text;
  }
  if (date < 1 || time.wHour || time.wMinute || time.wSecond) {
    if (!result.empty()) result += ' ';
    wsprintfA(text, "%02d:%02d", time.wHour, time.wMinute);
    result += text;
    if (time.wSecond) {
      wsprintfA(text, ":%02d", time.wSecond);
      result += text;
    }
  }
  return result;
}

// Renders an argument as the log shows it: doubles in shortest round-trip form, dates between "#",
// strings in double quotes after conversion to code page 932, and booleans as words. Anything that
// converts to a 32-bit integer shows as its number, and everything else as "?". SetValue relies on
// these quotes and "#" to strip them again.
std::string Describe(const VARIANT& value) {
  VARIANT copy;
  VariantInit(&copy);
  std::string text;
  if (value.vt == VT_R8) {
    char number[32];
    text.assign(number, std::to_chars(number, number + sizeof number, value.dblVal).ptr);
  } else if (value.vt == VT_DATE) {
    text = "#" + DateText(value.date) + "#";
  } else if (value.vt == VT_BSTR) {
    text = "\"" + Narrow(value.bstrVal, static_cast<int>(SysStringLen(value.bstrVal))) + "\"";
  } else if (value.vt == VT_BOOL) {
    text = value.boolVal ? "true" : "false";
  } else if (SUCCEEDED(VariantChangeType(&copy, const_cast<VARIANT*>(&value), 0, VT_I4))) {
    text = std::to_string(copy.lVal);
  } else {
    text = "?";
  }
  VariantClear(&copy);
  return text;
}

// Gives 0 when the value does not convert to a 32-bit integer.
int IntegerOf(const VARIANT& value) {
  VARIANT copy;
  VariantInit(&copy);
  int result = 0;
  if (SUCCEEDED(VariantChangeType(&copy, const_cast<VARIANT*>(&value), 0, VT_I4))) result = copy.lVal;
  VariantClear(&copy);
  return result;
}

// "B7" as (7, 2).
std::pair<int, int> CellOf(const std::string& quoted) {
  int column = 0;
  // Starts at 1 to skip the double quote that Describe put before the text. Capital letters count
  // in base 26 with A as 1, so "AB12" gives column 28, and atoi stops at the closing quote.
  // Lower-case letters are not read, which leaves column 0.
  size_t i = 1;
  while (i < quoted.size() && quoted[i] >= 'A' && quoted[i] <= 'Z') column = column * 26 + (quoted[i++] - 'A' + 1);
  return {std::atoi(quoted.c_str() + i), column};
}

// Every object of the model is a Node of some Kind. All Nodes share the one Recorder that the
// application Node owns, and each remembers the cell range it was made for.
class Node : public IDispatch {
 public:
  Node(Recorder* recorder, Kind kind, std::pair<int, int> cell = {}, std::pair<int, int> last = {})
      : recorder_(recorder), kind_(kind), cell_(cell), last_(last) {
    InterlockedIncrement(&g_objects);
  }
  virtual ~Node() {
    // Only the application dumps the cells and deletes the shared recorder, so every other Node
    // must be released before it.
    if (kind_ == Kind::kApplication) {
      recorder_->DumpCells();
      delete recorder_;
    }
    InterlockedDecrement(&g_objects);
  }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (iid == IID_IUnknown || iid == IID_IDispatch) {
      *out = static_cast<IDispatch*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references_)); }
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG left = InterlockedDecrement(&references_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }

  // Only the first name is resolved. A request carrying names of named arguments gets ids[0] set
  // but reports an unknown name. A rejected name fails before the table is searched.
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    if (count == 0) return E_INVALIDARG;
    for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
    const std::string name = Narrow(names[0], -1).c_str();
    if (recorder_->Rejects(name)) return DISP_E_UNKNOWNNAME;
    for (int m = 0; m < kMemberCount; ++m) {
      if (kMembers[m].kind == kind_ && _wcsicmp(kMembers[m].name, names[0]) == 0) {
        ids[0] = m + 1;
        return count == 1 ? S_OK : DISP_E_UNKNOWNNAME;
      }
    }
    return DISP_E_UNKNOWNNAME;
  }

  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                   EXCEPINFO* exception, UINT*) override {
    // The id must belong to this object's kind, so one kind cannot invoke another kind's member by
    // its id.
    if (id < 1 || id > kMemberCount || kMembers[id - 1].kind != kind_) return DISP_E_MEMBERNOTFOUND;
    const Member& member = kMembers[id - 1];
    const std::string name = Narrow(member.name, -1).c_str();
    const bool put = (flags & DISPATCH_PROPERTYPUT) != 0;
    std::vector<std::string> args;
    // Named arguments are left out of a call's argument list.
    const UINT positional = params ? params->cArgs - params->cNamedArgs : 0;
    // DISPPARAMS holds arguments last first, so they are read from the end to log them left to
    // right. A put takes all of them, which leaves the assigned value, rgvarg[0], last.
    for (UINT i = 0; i < (put ? params->cArgs : positional); ++i) {
      args.push_back(Describe(params->rgvarg[(put ? params->cArgs : positional) - 1 - i]));
    }
    std::string line = std::string(KindName(kind_)) + "." + name;
    if (put) {
      line += "=" + (args.empty() ? std::string() : args.back());
    } else {
      line += "(";
      for (size_t i = 0; i < args.size(); ++i) line += (i ? "," : "") + args[i];
      line += ")";
    }
    // A failing call is still logged but changes no cell. The caller gets DISP_E_EXCEPTION with
    // the call's number in the description.
    if (!recorder_->Record(line)) {
      if (exception) {
        *exception = EXCEPINFO{};
        exception->scode = E_FAIL;
        const std::wstring text = L"stand-in failure at call " + std::to_wstring(recorder_->calls());
        exception->bstrDescription = SysAllocString(text.c_str());
        exception->bstrSource = SysAllocString(L"SheetServer");
      }
      return DISP_E_EXCEPTION;
    }
    if (put) {
      if (name == "Value" && params->cArgs > 0) {
        SetValue(params->rgvarg[0], args.back());
      } else if (name == "NumberFormatLocal" && params->cArgs > 0) {
        // Stores the format without the quotes Describe added, covering this object's range from
        // cell_ to last_.
        recorder_->formats.push_back({cell_, last_, args.back().substr(1, args.back().size() - 2)});
      } else if (name == "Visible") {
        // Dumping on every Visible assignment lets a test read the cells while the session is
        // still open.
        recorder_->DumpCells();
      }
      return S_OK;
    }
    // With no result wanted, no object is made.
    if (!result) return S_OK;
    VariantInit(result);
    if (name == "Caption") {
      result->vt = VT_BSTR;
      result->bstrVal = SysAllocString(L"Microsoft Excel - Book1");
      return S_OK;
    }
    if (name == "AutoFit") {
      result->vt = VT_BOOL;
      result->boolVal = VARIANT_TRUE;
      return S_OK;
    }
    std::pair<int, int> cell;
    std::pair<int, int> last;
    // Arguments arrive last first, so rgvarg[1] is the row and rgvarg[0] the column.
    if (name == "Cells" && positional == 2) {
      cell = last = {IntegerOf(params->rgvarg[1]), IntegerOf(params->rgvarg[0])};
    } else if (name == "Range" && !args.empty()) {
      cell = last = CellOf(args.front());
      if (args.size() > 1) last = CellOf(args[1]);
    }
    result->vt = VT_DISPATCH;
    // The new Node starts with one reference, which goes to the caller.
    result->pdispVal = new Node(recorder_, member.gives, cell, last);
    return S_OK;
  }

 private:
  // What a Value assignment makes of this cell: its text (a text without the apostrophe
  // that marks it as text, a date without its "#") and its type.
  void SetValue(const VARIANT& value, const std::string& described) {
    std::string text = described;
    char type = '?';
    if (value.vt == VT_BSTR) {
      text = described.substr(1, described.size() - 2);
      // An empty string marks the cell 'e'. A leading apostrophe marks it 't' and is removed.
      // Otherwise the text is 't' only under an "@" format and stays '?'.
      if (text.empty()) {
        type = 'e';
      } else if (text[0] == '\'') {
        text.erase(0, 1);
        type = 't';
      } else if (recorder_->TextFormat(cell_)) {
        type = 't';
      }
    } else if (value.vt == VT_DATE) {
      text = described.substr(1, described.size() - 2);
      // Below one day a date is a time, matching how DateText writes it.
      type = value.date >= 1 ? 'd' : 'h';
    } else if (value.vt == VT_R8 || value.vt == VT_I4 || value.vt == VT_I2) {
      type = 'n';
    }
    recorder_->cells[cell_] = text;
    recorder_->types[cell_] = type;
  }

  Recorder* recorder_;
  Kind kind_;
  std::pair<int, int> cell_;
  std::pair<int, int> last_;
  // The creator holds the first reference, so a new Node needs no AddRef.
  LONG references_ = 1;
};

// The application owns the recorder; objects it handed out must not outlive it, which
// holds for the program under test (it releases everything before the application).
class Factory : public IClassFactory {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (iid == IID_IUnknown || iid == IID_IClassFactory) {
      *out = static_cast<IClassFactory*>(this);
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  // The factory is a static object, so its count is fixed and it is never freed.
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  // Each instance gets its own recorder. QueryInterface adds a reference and Release then drops
  // the creation one, so on a failed query the new application is deleted again.
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
    *out = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    Node* application = new Node(new Recorder, Kind::kApplication);
    const HRESULT result = application->QueryInterface(iid, out);
    application->Release();
    return result;
  }
  HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
};

Factory g_factory;

}  // namespace

extern "C" HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
  if (clsid != kServerClsid) {
    *out = nullptr;
    return CLASS_E_CLASSNOTAVAILABLE;
  }
  return g_factory.QueryInterface(iid, out);
}

// Counts Nodes only; the static factory takes no part.
extern "C" HRESULT STDAPICALLTYPE DllCanUnloadNow() { return g_objects == 0 ? S_OK : S_FALSE; }
