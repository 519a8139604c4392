// The end of the Windows session as the main form sees it: the question of a close,
// which may refuse, while the form stays; then, once the session ends, a close without
// a second question.
#include <gtest/gtest.h>

#include "headless/headless_app.h"
#include "ui/application.h"
#include "ui/event.h"
#include "ui/form.h"

namespace {

class PlainForm : public ui::TForm {
 public:
  PlainForm() : ui::TForm("TPlainForm") {}
};

class EndSessionTest : public ::testing::Test {
 protected:
  EndSessionTest() {
    main_.OnCloseQuery = [this](bool& can_close) {
      ++questions_;
      can_close = may_close_;
    };
    main_.OnClose = [this] { ++closes_; };
    other_.OnCloseQuery = [this](bool& can_close) {
      ++other_questions_;
      can_close = false;
    };
    main_.Show();
    other_.Show();
  }

  static bool Send(ui::TForm& form, ui::EventKind kind) {
    ui::Event event{kind};
    form.Dispatch(event);
    return event.accept;
  }

  headless::ScopedHeadlessApp app_;
  PlainForm& main_ = ui::Application().CreateForm<PlainForm>();
  PlainForm& other_ = ui::Application().CreateForm<PlainForm>();
  bool may_close_ = true;
  int questions_ = 0;
  int closes_ = 0;
  int other_questions_ = 0;
};

TEST_F(EndSessionTest, TheMainFormAnswersWithItsCloseQuestionAndStays) {
  for (const bool may_close : {false, true}) {
    SCOPED_TRACE(may_close ? "allowed" : "refused");
    may_close_ = may_close;
    const int questions = questions_;
    EXPECT_EQ(Send(main_, ui::EventKind::kQueryEndSession), may_close);
    EXPECT_TRUE(Send(other_, ui::EventKind::kQueryEndSession));
    EXPECT_EQ(questions_, questions + 1);
    EXPECT_EQ(other_questions_, 0);
    // Another program may still keep the session going: nothing has closed yet.
    EXPECT_EQ(closes_, 0);
    EXPECT_TRUE(main_.Visible());
    EXPECT_FALSE(ui::Application().Terminated());
  }
}

TEST_F(EndSessionTest, TheEndOfTheSessionClosesWithoutASecondQuestion) {
  ASSERT_TRUE(Send(main_, ui::EventKind::kQueryEndSession));
  Send(other_, ui::EventKind::kEndSession);
  EXPECT_EQ(closes_, 0);
  Send(main_, ui::EventKind::kEndSession);
  EXPECT_EQ(questions_, 1);
  EXPECT_EQ(closes_, 1);
  EXPECT_FALSE(main_.Visible());
  EXPECT_TRUE(ui::Application().Terminated());
}

}  // namespace
