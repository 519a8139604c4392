/*
 * Drives an automation server by name through IDispatch. CreateAutomationObject resolves a ProgID
 * to a class and creates the object, and DispatchObject wraps each interface it gets back. Every
 * member access first looks up the name's dispatch id, then calls Invoke. Arguments go from
 * AutomationArg into VARIANTs held by a Variants holder, which clears them when it leaves scope, a
 * throw included. A failure becomes an AutomationError whose text comes from the server's
 * exception description, the unknown-member message, the system's message, or a fixed phrase
 * followed by the hexadecimal code.
 */
#include "win32/com_automation.h"

#include <windows.h>
#include <oleauto.h>

#include <string>
#include <vector>

#include "win32/wide_text.h"

namespace win32 {

namespace {

using spreadsheet::AutomationArg;
using spreadsheet::AutomationArgs;
using spreadsheet::AutomationError;
using spreadsheet::AutomationObject;

// The system's text for `result`, or its number when the system has none.
// What a failure means where the system has no text for it (most often a registered
// program that does not start).
std::string WordsFor(HRESULT result) {
  // The HRESULT is cast to unsigned long so that the case labels can be written as unsigned
  // hexadecimal codes.
  switch (static_cast<unsigned long>(result)) {
    case 0x80040154UL:  // REGDB_E_CLASSNOTREG
      return "\x83N\x83\x89\x83X\x82\xaa\x93o\x98^\x82\xb3\x82\xea\x82\xc4\x82\xa2\x82\xdc\x82\xb9\x82\xf1";  // クラスが登録されていません
    case 0x80040150UL:  // REGDB_E_READREGDB
    case 0x80040152UL:  // REGDB_E_KEYMISSING
      return "\x83\x8c\x83W\x83X\x83g\x83\x8a\x82\xc9\x93o\x98^\x82\xcc\x88\xea\x95\x94\x82\xaa\x82\xa0\x82\xe8\x82\xdc\x82\xb9\x82\xf1";  // レジストリに登録の一部がありません
    case 0x8007007EUL:  // the server's DLL is missing
      return "\x95K\x97v\x82\xc8 DLL \x82\xaa\x8c\xa9\x82\xc2\x82\xa9\x82\xe8\x82\xdc\x82\xb9\x82\xf1";  // 必要な DLL が見つかりません
    case 0x80080005UL:  // CO_E_SERVER_EXEC_FAILURE
      return "\x83T\x81[\x83o\x81[\x82\xf0\x8bN\x93\xae\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1";  // サーバーを起動できません
    default:
      return "\x8c\xb4\x88\xf6\x95s\x96\xbe\x82\xcc\x83G\x83\x89\x81[";  // 原因不明のエラー
  }
}

std::string SystemText(HRESULT result) {
  wchar_t* buffer = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, static_cast<DWORD>(result), 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  // FORMAT_MESSAGE_ALLOCATE_BUFFER makes the system allocate the text and store its address
  // through the pointer, hence the cast of &buffer. When it fails, length is 0 and the text stays
  // empty.
  std::wstring text(buffer ? buffer : L"", length);
  if (buffer) LocalFree(buffer);
  while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ')) text.pop_back();
  if (!text.empty()) return Narrow(text);
  // Wine has no text for the failures a stale registration gives: say them in words,
  // with the code for whoever looks further.
  char number[32];
  // For example, 0x80040154 appends " (0x80040154)" to its phrase.
  wsprintfA(number, " (0x%08lX)", static_cast<unsigned long>(result));
  return WordsFor(result) + number;
}

// Variants released when the holder goes.
class Variants {
 public:
  // VariantInit makes each slot VT_EMPTY, so the destructor's VariantClear is valid even for slots
  // never filled, as when SetVariant throws partway.
  explicit Variants(size_t count) : values_(count) {
    for (VARIANT& value : values_) VariantInit(&value);
  }
  ~Variants() {
    for (VARIANT& value : values_) VariantClear(&value);
  }
  Variants(const Variants&) = delete;
  Variants& operator=(const Variants&) = delete;
  VARIANT* data() { return values_.data(); }
  VARIANT& operator[](size_t i) { return values_[i]; }

 private:
  std::vector<VARIANT> values_;
};

void SetVariant(VARIANT& target, const AutomationArg& arg) {
  if (const auto* text = std::get_if<std::string>(&arg)) {
    const std::wstring wide = Wide(*text);
    target.vt = VT_BSTR;
    // The BSTR is owned by the VARIANT and freed by VariantClear when the holding Variants goes.
    target.bstrVal = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
    if (target.bstrVal == nullptr) throw AutomationError(SystemText(E_OUTOFMEMORY));
  } else if (const auto* number = std::get_if<int32_t>(&arg)) {
    target.vt = VT_I4;
    target.lVal = *number;
  } else if (const auto* real = std::get_if<double>(&arg)) {
    target.vt = VT_R8;
    target.dblVal = *real;
  } else if (const auto* date = std::get_if<spreadsheet::AutomationDate>(&arg)) {
    target.vt = VT_DATE;
    target.date = date->serial;
  } else {
    target.vt = VT_BOOL;
    // std::get<bool> throws std::bad_variant_access if the argument holds anything but bool.
    target.boolVal = std::get<bool>(arg) ? VARIANT_TRUE : VARIANT_FALSE;
  }
}

class DispatchObject : public AutomationObject {
 public:
  explicit DispatchObject(IDispatch* dispatch) : dispatch_(dispatch) {}  // takes the reference
  // Releases the one reference this object holds, given by CoCreateInstance or by GetChild's
  // AddRef.
  ~DispatchObject() override { dispatch_->Release(); }
  DispatchObject(const DispatchObject&) = delete;
  DispatchObject& operator=(const DispatchObject&) = delete;

  std::unique_ptr<AutomationObject> GetChild(std::string_view member, const AutomationArgs& args) override {
    Variants result(1);
    // Both METHOD and PROPERTYGET are passed, so a member can be reached whether the server
    // exposes it as a method or as a property.
    Invoke(member, DISPATCH_METHOD | DISPATCH_PROPERTYGET, args, &result[0]);
    if (result[0].vt != VT_DISPATCH || result[0].pdispVal == nullptr) {
      throw AutomationError(std::string(member) + ": " + SystemText(DISP_E_TYPEMISMATCH));
    }
    IDispatch* object = result[0].pdispVal;
    // The result VARIANT drops its own reference when `result` is cleared on return. AddRef gives
    // the new wrapper a reference of its own.
    object->AddRef();
    return std::make_unique<DispatchObject>(object);
  }

  std::string GetText(std::string_view member) override {
    Variants result(1);
    Invoke(member, DISPATCH_PROPERTYGET, {}, &result[0]);
    // The conversion happens in place, so numbers, dates and booleans come back as text too. A
    // failed conversion throws with the system's text.
    const HRESULT changed = VariantChangeType(&result[0], &result[0], 0, VT_BSTR);
    if (FAILED(changed)) throw AutomationError(SystemText(changed));
    return Narrow(std::wstring_view(result[0].bstrVal, SysStringLen(result[0].bstrVal)));
  }

  void Call(std::string_view member, const AutomationArgs& args) override {
    Variants result(1);
    // The result is thrown away. The slot only gives a member that returns something a place to
    // put it, which Variants then frees.
    Invoke(member, DISPATCH_METHOD | DISPATCH_PROPERTYGET, args, &result[0]);
  }

  void Put(std::string_view member, const AutomationArg& value) override {
    // A property put passes no result slot.
    Invoke(member, DISPATCH_PROPERTYPUT, {value}, nullptr);
  }

 private:
  DISPID IdOf(std::string_view member) {
    std::wstring name = Wide(member);
    LPOLESTR names[] = {name.data()};
    DISPID id = DISPID_UNKNOWN;
    const HRESULT result = dispatch_->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
    // An unknown name gets the shared unknown-member message, not the system's text.
    if (result == DISP_E_UNKNOWNNAME) throw AutomationError(spreadsheet::UnknownMemberMessage(member));
    if (FAILED(result)) throw AutomationError(SystemText(result));
    return id;
  }

  void Invoke(std::string_view member, WORD flags, const AutomationArgs& args, VARIANT* result) {
    const DISPID id = IdOf(member);
    // Invoke takes the arguments last to first.
    Variants values(args.size());
    // Arguments {a, b, c} fill values[2], values[1] and values[0] in that order.
    for (size_t i = 0; i < args.size(); ++i) SetVariant(values[args.size() - 1 - i], args[i]);
    DISPID put_id = DISPID_PROPERTYPUT;
    DISPPARAMS params{};
    params.rgvarg = values.data();
    params.cArgs = static_cast<UINT>(args.size());
    if (flags & DISPATCH_PROPERTYPUT) {
      // A property put must mark its single argument as the DISPID_PROPERTYPUT named argument.
      // put_id stays alive until Invoke returns.
      params.rgdispidNamedArgs = &put_id;
      params.cNamedArgs = 1;
    }
    EXCEPINFO exception{};
    UINT bad_argument = 0;
    const HRESULT outcome =
        dispatch_->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, result, &exception, &bad_argument);
    if (SUCCEEDED(outcome)) return;
    std::string message;
    if (outcome == DISP_E_EXCEPTION) {
      // A server may leave the EXCEPINFO to be filled on request, so the fill-in function runs
      // before the description is read.
      if (exception.pfnDeferredFillIn) exception.pfnDeferredFillIn(&exception);
      if (exception.bstrDescription) {
        message = Narrow(std::wstring_view(exception.bstrDescription, SysStringLen(exception.bstrDescription)));
      }
      // The exception's own scode is preferred. Only when it is zero does the DISP_E_EXCEPTION
      // outcome itself supply the text.
      if (message.empty()) message = SystemText(exception.scode ? exception.scode : outcome);
    } else if (outcome == DISP_E_MEMBERNOTFOUND) {
      message = spreadsheet::UnknownMemberMessage(member);
    } else {
      message = SystemText(outcome);
    }
    // The EXCEPINFO strings belong to the caller. SysFreeString ignores null, so all three are
    // freed whether or not the server set them.
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrHelpFile);
    throw AutomationError(message);
  }

  IDispatch* dispatch_;
};

}  // namespace

std::unique_ptr<AutomationObject> CreateAutomationObject(std::string_view prog_id) {
  const std::wstring name = Wide(prog_id);
  CLSID clsid{};
  // An unknown ProgID gives null, as an unregistered class does. The caller can tell "nothing
  // registered" apart from a failure, which throws.
  if (FAILED(CLSIDFromProgID(name.c_str(), &clsid))) return nullptr;
  IDispatch* dispatch = nullptr;
  const HRESULT created = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER,
                                           IID_IDispatch, reinterpret_cast<void**>(&dispatch));
  if (created == REGDB_E_CLASSNOTREG) return nullptr;
  // Any other failure, or a success without an interface, throws with the system's text for the
  // code.
  if (FAILED(created) || dispatch == nullptr) throw AutomationError(SystemText(created));
  return std::make_unique<DispatchObject>(dispatch);
}

}  // namespace win32
