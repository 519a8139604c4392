// The live feed in the main window: opened as the window is first shown when the settings
// switch it on, and drained by FeedTimer. The QSOs that arrive mark their targets as a
// tally would, the status line names the target, and the list then has changes to save.
#include "app/station.h"

#include <string>
#include <vector>

#include "live_feed/feed_receiver.h"
#include "tally/award_code_rules.h"
#include "tally/award_state.h"
#include "tally/dialog/sorva_b.h"
#include "tally/feed_marks.h"
#include "tally/tally_settings.h"
#include "targets/comma_text.h"
#include "targets/worked_field.h"

namespace {

// Datagrams taken from each listener at each tick: a burst is worked off over a few
// ticks, and the window stays with the operator in between.
constexpr std::size_t kDatagramsPerTick = 2000;

constexpr char kTextAddedToWorked[] = ": \x8c\xf0\x90M\x8d\xcf\x82\xc9\x92\xc7\x89\xc1";  // : 交信済に追加
constexpr char kTextCannotListen[] =
    "\x83\x89\x83" "C\x83u\x8e\xf3\x90M\x82\xf0\x8aJ\x8en\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1: ";  // ライブ受信を開始できません: 

// "□01-001 柳津": the target's number and name, as the operator knows it.
std::string TargetName(const std::string& line) {
  const std::vector<std::string> fields = targets::SplitCommaText(line);
  std::string name = fields.empty() ? std::string() : fields[0];
  if (fields.size() > 1 && !fields[1].empty()) name += " " + fields[1];
  return name;
}

}  // namespace

Held<live_feed::FeedReceiver> MakeFeedReceiver(services::DatagramListenerFactory make_listener) {
  return {new live_feed::FeedReceiver(std::move(make_listener)), [](live_feed::FeedReceiver* feed) { delete feed; }};
}

void TStation::StartLiveFeed() {
  const live_feed::FeedSettings settings = live_feed::LoadFeedSettings(*Settings);
  if (!settings.enabled || !Outside.datagram_listener) return;
  Feed = MakeFeedReceiver(Outside.datagram_listener);
  const std::vector<std::string> errors = Feed->Open(settings);
  if (!errors.empty()) StatBar1.SetPanelText(1, kTextCannotListen + errors.front());
  FeedTimer.SetTimerEnabled(Feed->Listening());
}

void TStation::FeedTimerTimer() {
  if (Feed == nullptr) return;
  // A tally or an export works through the lines and lets timers run while it does: what
  // arrives meanwhile waits in the listeners until they are done.
  if ((SorvaB != nullptr && SorvaB->Visible()) || Prog1.Visible()) return;
  std::vector<live_feed::FeedQso> arrived = Feed->Take(kDatagramsPerTick);
  if (arrived.empty() || TargetLines.size() < 2) return;
  std::vector<tally::FeedRecord> records;
  records.reserve(arrived.size());
  for (live_feed::FeedQso& qso : arrived) records.push_back({std::move(qso.qso), qso.encoding});
  tally::TallyOptions options = tally::MakeTallyOptions(TallySettings, Award);
  options.code_rules = tally::LoadAwardCodeRules(*Settings, Award.AwardName);
  const std::vector<tally::FeedMark> added = tally::MarkFeedQsos(TargetLines, std::move(records), options);
  if (added.empty()) return;
  StatBar1.SetPanelText(1, TargetName(TargetLines[added.back().line]) + kTextAddedToWorked);
  WorkedCount = targets::CountWorkedRecords(TargetLines);
  Save1->SetEnabled(true);
  RefreshStatus();
  DrawRow = -1;
  dGrid1.Invalidate();
}
