#include "win32/wininet_http_down.h"

#include <windows.h>
#include <wininet.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <filesystem>
#include <optional>
#include <string>

#include "base/cp932.h"
#include "base/leftover_files.h"
#include "base/platform.h"
#include "ui/application.h"
#include "ui/message_box.h"
#include "update/body_decoder.h"
#include "update/http_url.h"
#include "update/update_texts.h"
#include "update/web_pages.h"
#include "win32/wide_text.h"

namespace win32 {
namespace {

constexpr DWORD_PTR kConnectContext = 1;
constexpr DWORD_PTR kRequestContext = 2;
constexpr DWORD kSliceMs = 50;
constexpr DWORD kSendLimitMs = 120000;
constexpr DWORD kReadChunk = 2047;
constexpr std::size_t kNoLimit = static_cast<std::size_t>(-1);

class WinInetHttpDown;

// Which object each slot's status callback serves.
std::array<std::atomic<WinInetHttpDown*>, 2> HttpDownSlots{};

class Event {
 public:
  Event() : handle_(CreateEventA(nullptr, FALSE, FALSE, nullptr)) {}
  ~Event() {
    if (handle_ != nullptr) CloseHandle(handle_);
  }
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

class InternetHandle {
 public:
  ~InternetHandle() { Close(); }
  void Close() {
    HINTERNET handle = handle_.exchange(nullptr);
    if (handle != nullptr) InternetCloseHandle(handle);
  }
  std::atomic<HINTERNET>& ref() { return handle_; }
  HINTERNET get() const { return handle_.load(); }

 private:
  std::atomic<HINTERNET> handle_{nullptr};
};

// The file of a file-mode transfer: written under one of our temporary names beside the
// target (a run killed meanwhile leaves it to the next run's clean-up), renamed to the
// target when complete, removed otherwise.
class PartFile {
 public:
  explicit PartFile(const std::string& target_cp932)
      : target_cp932_(target_cp932), target_(platform::PathFromCp932(target_cp932)) {}
  ~PartFile() {
    CloseFile();
    if (!kept_ && !temp_.empty()) DeleteFileW(temp_.c_str());
  }
  // Creates the file under a free name of ours in the temporary folder, which every start
  // of the program sweeps: a run killed in the middle of a download leaves nothing for
  // good, whatever folder the operator chose.
  bool Create() {
    std::error_code no_temp_folder;
    folder_ = std::filesystem::temp_directory_path(no_temp_folder);
    if (no_temp_folder) {
      error_ = ERROR_PATH_NOT_FOUND;
      return false;
    }
    leftovers::RemoveLeftoverTempFilesOnce(folder_);
    for (int tries = 0; tries < 100; ++tries) {
      const std::filesystem::path temp = leftovers::NewTempFolderPath(folder_, leftovers::kDownload);
      handle_ = CreateFileW(temp.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
      if (handle_ != INVALID_HANDLE_VALUE) {
        temp_ = temp;
        return true;
      }
      error_ = GetLastError();
      if (error_ != ERROR_FILE_EXISTS && error_ != ERROR_ALREADY_EXISTS) return false;
    }
    return false;
  }
  bool Write(const char* bytes, DWORD size) {
    DWORD written = 0;
    if (!WriteFile(handle_, bytes, size, &written, nullptr)) {
      error_ = GetLastError();
      return false;
    }
    if (written != size) error_ = ERROR_DISK_FULL;
    return written == size;
  }
  // "一時フォルダ <folder> にダウンロードを書けません: <why>", after Create or Write failed.
  std::string Problem() const {
    std::string why;
    switch (error_) {
      case ERROR_DISK_FULL:
      case ERROR_HANDLE_DISK_FULL:
        why = "\x83" "f\x83" "B\x83X\x83N\x82\xc9\x8b\xf3\x82\xab\x82\xaa\x82\xa0\x82\xe8\x82\xdc\x82\xb9\x82\xf1";  // ディスクに空きがありません
        break;
      case ERROR_ACCESS_DENIED:
        why = "\x8f\x91\x82\xab\x8d\x9e\x82\xdd\x82\xaa\x8b\x96\x89\xc2\x82\xb3\x82\xea\x82\xc4\x82\xa2\x82\xdc\x82\xb9\x82\xf1";  // 書き込みが許可されていません
        break;
      default:
        why = "Windows " + std::to_string(error_);
        break;
    }
    return "\x88\xea\x8e\x9e\x83t\x83H\x83\x8b\x83_ " + platform::Cp932FromPath(folder_) +
           " \x82\xc9\x83_\x83" "E\x83\x93\x83\x8d\x81[\x83h\x82\xf0\x8f\x91\x82\xaf\x82\xdc\x82\xb9\x82\xf1: " + why;
  }
  // A target that is read-only is never replaced (the operator may have said yes to a
  // replace without knowing it was).
  bool TargetIsReadOnly() const {
    const DWORD attributes = GetFileAttributesW(target_.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
  }
  // Closes the file and gives it the target's name, replacing an older file (one the
  // operator agreed to replace); copied over when the folder is on another drive.
  bool Commit() {
    if (!CloseFile() || TargetIsReadOnly()) return false;
    if (!MoveFileExW(temp_.c_str(), target_.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED | MOVEFILE_WRITE_THROUGH)) {
      return false;
    }
    kept_ = true;
    return true;
  }

 private:
  bool CloseFile() {
    if (handle_ == INVALID_HANDLE_VALUE) return true;
    const BOOL closed = CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
    return closed != FALSE;
  }

  std::string target_cp932_;
  std::filesystem::path target_;
  std::filesystem::path temp_;
  std::filesystem::path folder_;
  DWORD error_ = 0;
  HANDLE handle_ = INVALID_HANDLE_VALUE;
  bool kept_ = false;
};

// The buffer of one read. WinInet fills it on a thread of its own when the read is
// pending, so a read that is given up (time-out, cancel) keeps its buffer: see Abandon.
struct ReadSlot {
  INTERNET_BUFFERSA block{};
  char bytes[kReadChunk + 1] = {};
};

enum class Wait { kSignalled, kTimedOut, kCancelled };

class WinInetHttpDown : public update::THTTPDown {
 public:
  explicit WinInetHttpDown(int slot) : slot_(slot), read_(std::make_unique<ReadSlot>()) {
    HttpDownSlots[static_cast<size_t>(slot)] = this;
  }
  ~WinInetHttpDown() override {
    WinInetHttpDown* self = this;
    HttpDownSlots[static_cast<size_t>(slot_)].compare_exchange_strong(self, nullptr);
  }

  int Fetch(std::string_view url, const std::string* body) override {
    if (busy_) return update::kFetchFailed;
    BusyScope scope(*this);
    end_of_data_ = false;
    connection_closed_ = false;
    return Transfer(url, body);
  }

  // Runs on WinInet's thread: stores a handle or a flag and signals an event, no more.
  void StatusCallback(HINTERNET, DWORD_PTR context, DWORD status, LPVOID info, DWORD) {
    const auto* async = static_cast<const INTERNET_ASYNC_RESULT*>(info);
    if (status == INTERNET_STATUS_HANDLE_CREATED && async != nullptr) {
      const auto handle = reinterpret_cast<HINTERNET>(async->dwResult);
      if (context == kConnectContext && connect_event_ != nullptr) {
        connect_.load()->ref().store(handle);
        SetEvent(connect_event_);
      } else if (context == kRequestContext && request_event_ != nullptr) {
        request_.load()->ref().store(handle);
        SetEvent(request_event_);
      }
    } else if (context == kRequestContext && status == INTERNET_STATUS_REQUEST_COMPLETE) {
      if (complete_event_ != nullptr) SetEvent(complete_event_);
    } else if (context == kRequestContext && status == INTERNET_STATUS_RESPONSE_RECEIVED) {
      if (info != nullptr && *static_cast<const DWORD*>(info) == 0) end_of_data_ = true;
    } else if (context == kRequestContext &&
               (status == INTERNET_STATUS_CLOSING_CONNECTION || status == INTERNET_STATUS_CONNECTION_CLOSED)) {
      connection_closed_ = true;
    }
  }

 private:
  static void ProcessMessages() { ui::Application().ProcessMessages(); }

  static int ResultOf(Wait wait) {
    return wait == Wait::kCancelled ? update::kFetchCancelled : update::kFetchTimedOut;
  }

  int Transfer(std::string_view url, const std::string* body) {
    const std::optional<update::UrlParts> parts = update::SplitUrl(url);

    // Every handle and event below is released on every way out, in reverse order:
    // the request, the connection, the session, then the events.
    InternetHandle session;
    session.ref().store(InternetOpenA(update::kUserAgent, INTERNET_OPEN_TYPE_PRECONFIG, nullptr,
                                      nullptr, INTERNET_FLAG_ASYNC));
    if (session.get() == nullptr || !parts) return update::kFetchFailed;

    Event connect_event, request_event, complete_event;
    InternetHandle connection, request;
    struct Detach {  // the callback must not touch the events once they are gone
      WinInetHttpDown& self;
      ~Detach() {
        self.connect_event_ = self.request_event_ = self.complete_event_ = nullptr;
        self.connect_ = self.request_ = nullptr;
      }
    } detach{*this};
    // Declared after the events, so that the handles close first and the callback's last
    // calls still find them.
    struct CloseFirst {
      InternetHandle& request;
      InternetHandle& connection;
      InternetHandle& session;
      ~CloseFirst() {
        request.Close();
        connection.Close();
        session.Close();
      }
    } close_first{request, connection, session};

    connect_event_ = connect_event.get();
    request_event_ = request_event.get();
    complete_event_ = complete_event.get();
    connect_ = &connection;
    request_ = &request;
    if (connect_event_ == nullptr || request_event_ == nullptr || complete_event_ == nullptr) {
      return update::kFetchFailed;
    }
    InternetSetStatusCallback(session.get(), slot_ == 0 ? StatusCallback0 : StatusCallback1);
    // WinInet's own limit on a silent connection, besides the wait below.
    DWORD timeout = ReadTimeoutMs;
    InternetSetOptionA(session.get(), INTERNET_OPTION_RECEIVE_TIMEOUT, &timeout, sizeof timeout);

    const bool credentials = UserName.size() >= 3;
    HINTERNET connected = InternetConnectA(
        session.get(), parts->host.c_str(), parts->port, credentials ? UserName.c_str() : nullptr,
        credentials ? Password.c_str() : nullptr, INTERNET_SERVICE_HTTP, 0, kConnectContext);
    if (const int failed = Obtain(connected, connection, connect_event_)) return failed;

    const char* verb = body != nullptr ? "POST" : "GET";
    HINTERNET opened = HttpOpenRequestA(
        connection.get(), verb, parts->object_name.empty() ? nullptr : parts->object_name.c_str(),
        nullptr, nullptr, nullptr, parts->request_flags, kRequestContext);
    if (const int failed = Obtain(opened, request, request_event_)) return failed;

    void* data = body != nullptr ? const_cast<char*>(body->data()) : nullptr;
    const DWORD data_size = body != nullptr ? static_cast<DWORD>(body->size()) : 0;
    if (!HttpSendRequestA(request.get(), nullptr, 0, data, data_size)) {
      if (GetLastError() != ERROR_IO_PENDING) return update::kFetchFailed;
      // A server that says nothing for the read timeout ends the transfer here too.
      const Wait wait = WaitSliced(complete_event_, std::min<DWORD>(kSendLimitMs, ReadTimeoutMs));
      if (wait != Wait::kSignalled) return ResultOf(wait);
    }

    DWORD status = 0;
    DWORD size = sizeof status;
    const bool status_read = HttpQueryInfoA(request.get(), HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER,
                                            &status, &size, nullptr) != FALSE;
    if (const std::optional<int> finish =
            update::ResultForStatus(status_read ? std::optional<std::uint32_t>(status) : std::nullopt)) {
      return *finish;
    }

    // A server that compresses whatever it was asked gets its body unpacked here (WinInet
    // is left to give the bytes as they came, so that Content-Length still counts them).
    const update::BodyCoding coding = update::CodingOf(HeaderText(request.get(), HTTP_QUERY_CONTENT_ENCODING));
    if (coding == update::BodyCoding::kUnknown) return update::kFetchFailed;
    update::BodyDecoder decoder(coding);
    std::optional<PartFile> file;
    bool chunked = false;
    DWORD length = 0;
    size = sizeof length;
    // A body shorter than its announced length was cut, in either mode.
    const bool check_length = HttpQueryInfoA(request.get(), HTTP_QUERY_CONTENT_LENGTH | HTTP_QUERY_FLAG_NUMBER,
                                             &length, &size, nullptr) != FALSE;
    if (ToFile) {
      // Without a length only a chunked body shows where it ends: a body that just
      // stops when the line closes may have been cut.
      chunked = cp932::ToLower(HeaderText(request.get(), HTTP_QUERY_TRANSFER_ENCODING)).find("chunked") !=
                std::string::npos;
      if (!check_length && !chunked) return update::kFetchFailed;
      ContentLength = check_length ? length : 0;
      file.emplace(Text);
      if (!file->Create()) {
        ReportTempFolderProblem(*file);
        return update::kFetchCannotCreate;
      }
    } else {
      Text.clear();
      Charset = update::CharsetOf(HeaderText(request.get(), HTTP_QUERY_CONTENT_TYPE));
    }

    const int read = ReadBody(request.get(), file ? &*file : nullptr, decoder);
    if (read != update::kFetchOk) return read;
    if (!decoder.Finished()) return update::kFetchFailed;  // a compressed body cut short
    if (check_length && update::ResultForFileBody(length, written_) != update::kFetchOk) {
      return update::kFetchFailed;
    }
    if (!file) return update::kFetchOk;
    if (chunked && !check_length && !ChunkedBodyWasWhole(request)) return update::kFetchFailed;
    if (!file->Commit()) {
      ReportCannotWrite();
      return update::kFetchCannotCreate;
    }
    return update::kFetchOk;
  }

  // Whether a chunked body that has just ended came with its closing chunk. WinInet ends
  // the read normally either way; what differs is the connection. After the closing
  // chunk WinInet lets it go at once (closed, or kept for the next request); after a
  // line that broke off it still holds it, and closing the request closes it then.
  // Closes the request.
  bool ChunkedBodyWasWhole(InternetHandle& request) {
    if (connection_closed_) return true;
    request.Close();
    return !connection_closed_;
  }

  // A header's text; empty when the answer has none.
  static std::string HeaderText(HINTERNET request, DWORD header) {
    char text[256] = {};
    DWORD size = sizeof text - 1;
    if (!HttpQueryInfoA(request, header, text, &size, nullptr)) return {};
    return std::string(text, std::min<DWORD>(size, sizeof text - 1));
  }

  // 0 with the handle that WinInet gave at once (`made`), or, when its creation is
  // pending, the one the status callback stores before it signals `created`; else the
  // result to finish with. Called right after the creating call, so that its error is
  // the one read here.
  int Obtain(HINTERNET made, InternetHandle& handle, HANDLE created) {
    if (made != nullptr) {
      handle.ref().store(made);
    } else if (GetLastError() == ERROR_IO_PENDING) {
      const Wait wait = WaitSliced(created, ReadTimeoutMs);
      if (wait != Wait::kSignalled) return ResultOf(wait);
    } else {
      return update::kFetchFailed;
    }
    return handle.get() != nullptr ? 0 : update::kFetchFailed;
  }

  // Waits for `event` in slices that keep the window live, for at most `limit_ms`, and
  // stops early when the transfer is cancelled.
  Wait WaitSliced(HANDLE event, DWORD limit_ms) {
    const ULONGLONG started = GetTickCount64();
    while (true) {
      if (cancel_requested_) return Wait::kCancelled;
      const DWORD outcome = WaitForSingleObject(event, kSliceMs);
      if (outcome != WAIT_TIMEOUT) return Wait::kSignalled;
      ProcessMessages();
      if (cancel_requested_) return Wait::kCancelled;
      // Time spent in a nested modal loop (a question the operator takes long to answer)
      // is no silence of the server's if the event came meanwhile: look once more.
      if (GetTickCount64() - started > limit_ms) {
        return WaitForSingleObject(event, 0) == WAIT_TIMEOUT ? Wait::kTimedOut : Wait::kSignalled;
      }
    }
  }

  // A read given up while WinInet may still fill its buffer: the buffer is left to
  // WinInet (a few kilobytes, once per transfer given up) and this object takes a new one.
  void Abandon() {
    static_cast<void>(read_.release());
    read_ = std::make_unique<ReadSlot>();
  }

  // The body, unpacked by `decoder`, into the file or Text; written_ counts the bytes as
  // they came (what Content-Length and the progress count).
  int ReadBody(HINTERNET request, PartFile* file, update::BodyDecoder& decoder) {
    written_ = 0;
    std::string unpacked;
    while (!end_of_data_) {
      ProcessMessages();
      if (cancel_requested_) return update::kFetchCancelled;
      ReadSlot& slot = *read_;
      slot.block = INTERNET_BUFFERSA{};
      slot.block.dwStructSize = sizeof slot.block;
      slot.block.lpvBuffer = slot.bytes;
      slot.block.dwBufferLength = kReadChunk;
      if (!InternetReadFileExA(request, &slot.block, IRF_ASYNC, kRequestContext)) {
        if (GetLastError() != ERROR_IO_PENDING) return update::kFetchFailed;
        // No byte for ReadTimeoutMs ends the transfer; each chunk that arrives starts
        // the clock again.
        const Wait wait = WaitSliced(complete_event_, ReadTimeoutMs);
        if (wait != Wait::kSignalled) {
          Abandon();
          return ResultOf(wait);
        }
      }
      const DWORD count = slot.block.dwBufferLength;
      if (count == 0) {
        end_of_data_ = true;
        break;
      }
      const std::string_view chunk(slot.bytes, count);
      written_ += count;
      unpacked.clear();
      if (file != nullptr) {
        if (decoder.Feed(chunk, unpacked, kNoLimit) != update::FeedResult::kOk) return update::kFetchFailed;
        if (!file->Write(unpacked.data(), static_cast<DWORD>(unpacked.size()))) {
          ReportTempFolderProblem(*file);
          return update::kFetchCannotCreate;
        }
        if (OnProgress) OnProgress(static_cast<long long>(written_), ContentLength);
      } else {
        const std::size_t room = MaxTextBytes - std::min(MaxTextBytes, Text.size());
        const update::FeedResult fed = decoder.Feed(chunk, unpacked, room);
        if (fed == update::FeedResult::kTooLarge) return update::kFetchTooLarge;
        if (fed != update::FeedResult::kOk) return update::kFetchFailed;
        update::AppendChunkText(Text, unpacked);
      }
    }
    return update::kFetchOk;
  }

  void ReportTempFolderProblem(const PartFile& file) {
    ui::Application().ShowMessage(file.Problem(), Text, ui::kMbOk | ui::kMbIconError);
  }

  void ReportCannotWrite() {
    ui::Application().ShowMessage(update::kTextCannotWriteDownload, Text, ui::kMbOk | ui::kMbIconError);
  }

  static void CALLBACK StatusCallback0(HINTERNET handle, DWORD_PTR context, DWORD status, LPVOID info,
                                       DWORD length) {
    if (WinInetHttpDown* self = HttpDownSlots[0].load()) self->StatusCallback(handle, context, status, info, length);
  }
  static void CALLBACK StatusCallback1(HINTERNET handle, DWORD_PTR context, DWORD status, LPVOID info,
                                       DWORD length) {
    if (WinInetHttpDown* self = HttpDownSlots[1].load()) self->StatusCallback(handle, context, status, info, length);
  }

  const int slot_;
  std::unique_ptr<ReadSlot> read_;
  std::uint64_t written_ = 0;
  std::atomic<bool> end_of_data_{false};
  std::atomic<bool> connection_closed_{false};  // WinInet closed the request's connection
  std::atomic<HANDLE> connect_event_{nullptr};
  std::atomic<HANDLE> request_event_{nullptr};
  std::atomic<HANDLE> complete_event_{nullptr};
  std::atomic<InternetHandle*> connect_{nullptr};
  std::atomic<InternetHandle*> request_{nullptr};
};

}  // namespace

std::unique_ptr<update::THTTPDown> MakeWinInetHttpDown(int slot) {
  return std::make_unique<WinInetHttpDown>(slot == 0 ? 0 : 1);
}

}  // namespace win32
