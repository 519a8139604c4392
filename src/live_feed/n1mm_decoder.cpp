/*
 * Parses one XML datagram with expat in a single pass. It keeps the root name and the first text
 * of each direct child of the root, refuses a document type declaration or nesting deeper than 8,
 * and turns a contactinfo or contactreplace root into one QSO of ADIF fields. Well-formed XML with
 * any other root is not malformed but yields no QSO.
 */
#include "live_feed/n1mm_decoder.h"

#include <expat.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace live_feed {
namespace {

// The parse state that the expat callbacks share through the user-data pointer.
struct Document {
  XML_Parser parser = nullptr;
  int depth = 0;
  std::string root;
  std::string element;  // the child of the root being read
  std::string text;
  std::map<std::string, std::string> values;  // lower-case child name -> text
  bool refused = false;
};

std::string Lower(std::string_view text) {
  std::string out(text);
  // Folds ASCII letters only; any other byte is left as it is.
  for (char& c : out) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return out;
}

void Refuse(Document& document) {
  document.refused = true;
  XML_StopParser(document.parser, XML_FALSE);
}

// depth is 1 at the root and 2 at its children; the text is cleared at each child, so only that
// child's own text is collected.
void XMLCALL OnStart(void* data, const XML_Char* name, const XML_Char**) {
  auto& document = *static_cast<Document*>(data);
  ++document.depth;
  if (document.depth == 1) {
    document.root = Lower(name);
  } else if (document.depth == 2) {
    document.element = Lower(name);
    document.text.clear();
  } else if (document.depth > 8) {
    Refuse(document);
  }
}

void XMLCALL OnEnd(void* data, const XML_Char*) {
  auto& document = *static_cast<Document*>(data);
  // When a child name repeats, the first value is kept.
  if (document.depth == 2 && !document.values.contains(document.element)) {
    document.values[document.element] = document.text;
  }
  --document.depth;
}

void XMLCALL OnText(void* data, const XML_Char* text, int length) {
  auto& document = *static_cast<Document*>(data);
  // Text nested deeper than a child of the root is ignored, and so is text directly inside the
  // root.
  if (document.depth == 2) document.text.append(text, static_cast<std::size_t>(length));
}

// Any document type declaration stops the parse, and the datagram counts as malformed.
void XMLCALL OnDoctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
  Refuse(*static_cast<Document*>(data));
}

std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// "2020-01-17 16:43:38" as ADIF's date and time; false for anything else.
bool SplitTimestamp(const std::string& stamp, std::string& date, std::string& time) {
  // Needs at least "YYYY-MM-DD HH:MM", with a space or "T" between the date and the time.
  // "2020-01-17 16:43" gives "20200117" and "1643"; seconds are added when present.
  if (stamp.size() < 16 || stamp[4] != '-' || stamp[7] != '-' || (stamp[10] != ' ' && stamp[10] != 'T') ||
      stamp[13] != ':') {
    return false;
  }
  date = stamp.substr(0, 4) + stamp.substr(5, 2) + stamp.substr(8, 2);
  time = stamp.substr(11, 2) + stamp.substr(14, 2);
  if (stamp.size() >= 19 && stamp[16] == ':') time += stamp.substr(17, 2);
  return AllDigits(date) && AllDigits(time);
}

// The frequency in tens of hertz ("352519") as MHz ("3.52519"); empty when it is no number.
std::string MegahertzFromTensOfHertz(const std::string& text) {
  // Twelve digits at most keep strtoull well within range, and 0 counts as no frequency.
  if (!AllDigits(text) || text.size() > 12) return {};
  const unsigned long long tens = std::strtoull(text.c_str(), nullptr, 10);
  if (tens == 0) return {};
  char out[32];
  // Splits the value into whole MHz and five decimal places: 352519 gives 3 and 52519, that is
  // "3.52519"; 7000 gives "0.07000".
  std::snprintf(out, sizeof out, "%llu.%05llu", tens / 100000, tens % 100000);
  return out;
}

void Add(qso_log::LogQso& qso, const char* name, const std::string& value) {
  // Empty values add no field, so a missing child leaves its ADIF field out.
  if (!value.empty()) qso.fields.push_back({name, value});
}

}  // namespace

FeedQsos DecodeN1mmDatagram(std::string_view datagram) {
  FeedQsos result;
  // Every early return below leaves the datagram marked malformed.
  result.malformed = true;
  if (datagram.empty() || datagram.size() > kMaxFeedDatagram) return result;

  Document document;
  document.parser = XML_ParserCreate("UTF-8");
  if (document.parser == nullptr) return result;
  XML_SetUserData(document.parser, &document);
  XML_SetElementHandler(document.parser, OnStart, OnEnd);
  XML_SetCharacterDataHandler(document.parser, OnText);
  XML_SetStartDoctypeDeclHandler(document.parser, OnDoctype);
  const XML_Status status =
      XML_Parse(document.parser, datagram.data(), static_cast<int>(datagram.size()), XML_TRUE);
  XML_ParserFree(document.parser);
  // A parse error, a refusal or an empty document is malformed.
  if (status != XML_STATUS_OK || document.refused || document.root.empty()) return result;

  result.malformed = false;
  if (document.root != "contactinfo" && document.root != "contactreplace") return result;
  auto value = [&](const char* name) {
    const auto found = document.values.find(name);
    return found == document.values.end() ? std::string() : Trimmed(found->second);
  };
  qso_log::LogQso qso;
  std::string date, time;
  const std::string call = value("call");
  // Without a call sign or a readable timestamp the contact is malformed, although the XML itself
  // parsed.
  if (call.empty() || !SplitTimestamp(value("timestamp"), date, time)) {
    result.malformed = true;
    return result;
  }
  std::string frequency = MegahertzFromTensOfHertz(value("txfreq"));
  // The transmit frequency is preferred; the receive frequency is used only when the transmit one
  // is missing or zero.
  if (frequency.empty()) frequency = MegahertzFromTensOfHertz(value("rxfreq"));
  Add(qso, "CALL", call);
  Add(qso, "QSO_DATE", date);
  Add(qso, "TIME_ON", time);
  Add(qso, "FREQ", frequency);
  Add(qso, "MODE", value("mode"));
  Add(qso, "RST_SENT", value("snt"));
  Add(qso, "RST_RCVD", value("rcv"));
  Add(qso, "GRIDSQUARE", value("gridsquare"));
  Add(qso, "NAME", value("name"));
  Add(qso, "QTH", value("qth"));
  Add(qso, "COMMENT", value("comment"));
  Add(qso, "SRX_STRING", value("exchange1"));
  Add(qso, "OPERATOR", value("operator"));
  Add(qso, "STATION_CALLSIGN", value("mycall"));
  Add(qso, "TX_PWR", value("power"));
  Add(qso, "CONTEST_ID", value("contestname"));
  Add(qso, "APP_N1MM_ID", value("id"));
  // A placeholder number: the receiver replaces it with the QSO's place in the feed.
  qso.number = 1;
  result.qsos.push_back(std::move(qso));
  return result;
}

}  // namespace live_feed
