// A remote appearance file in the window: a fetch still running after half a second shows a
// progress dialog, whose Cancel button or Escape ends it at once and changes nothing; the dialog
// goes on failure too, and a quick fetch never shows it.
#include <stdlib.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include <wx/progdlg.h>
#include <wx/utils.h>

#include <gtest/gtest.h>

#include "appearance/LocationFetcher.h"
#include "mesh/SceneStore.h"
#include "panel/ControlIds.h"
#include "panel/FetchProgressWindow.h"
#include "tests/gui/AppAccess.h"
#include "tests/gui/PanelCommands.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/RecordingMessageSink.h"
#include "tests/support/ScriptedFileDialogs.h"

namespace tovmar {
namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;
using Behaviour = LoopbackHttpServer::Behaviour;
using Route = LoopbackHttpServer::Route;

const std::string kDocument =
    "<linden_genepool><archetype><param id=\"1\" name=\"big_belly\" value=\"0.5\"/>"
    "</archetype></linden_genepool>";

wxProgressDialog* ProgressDialog() {
  for (wxWindow* window : wxTopLevelWindows) {
    if (auto* dialog = dynamic_cast<wxProgressDialog*>(window)) return dialog;
  }
  return nullptr;
}

enum class Answer { kNone, kCancelButton, kEscapeKey };

// Reads through a default fetcher and looks at the window at each progress call: once the
// progress dialog shows, notes what it says and answers it as the user would.
class AnsweringFetcher : public LocationFetcher {
 public:
  AnsweringFetcher(Answer answer, milliseconds totalTimeout)
      : m_answer(answer),
        m_fetcher(FetchOptions{milliseconds(2000), totalTimeout, std::uint64_t{1} << 20, 5}) {}

  FetchResult Fetch(const std::string& location, const FetchProgress& progress) override {
    return m_fetcher.Fetch(location, [&](std::uint64_t received, std::uint64_t total) {
      const bool goOn = progress(received, total);
      wxProgressDialog* dialog = ProgressDialog();
      if (dialog != nullptr && dialog->IsShown() && !shownAt) {
        shownAt = steady_clock::now();
        title = dialog->GetTitle();
        message = dialog->GetMessage();
        if (const wxWindow* cancel = dialog->FindWindow(wxID_CANCEL))
          cancelCaption = cancel->GetLabel();
        Give(*dialog);
      }
      return goOn;
    });
  }

  std::optional<steady_clock::time_point> shownAt;
  wxString title;
  wxString message;
  wxString cancelCaption;

 private:
  void Give(wxProgressDialog& dialog) const {
    if (m_answer == Answer::kCancelButton) {
      wxWindow* button = dialog.FindWindow(wxID_CANCEL);
      ASSERT_NE(button, nullptr);
      wxCommandEvent click(wxEVT_BUTTON, wxID_CANCEL);
      click.SetEventObject(button);
      button->GetEventHandler()->ProcessEvent(click);
    } else if (m_answer == Answer::kEscapeKey) {
      wxKeyEvent escape(wxEVT_CHAR_HOOK);
      escape.m_keyCode = WXK_ESCAPE;
      escape.SetEventObject(&dialog);
      dialog.GetEventHandler()->ProcessEvent(escape);
    }
  }

  Answer m_answer;
  DefaultLocationFetcher m_fetcher;
};

class RemoteProgressTest : public testing::Test {
 protected:
  RemoteProgressTest() {
    setenv("no_proxy", "127.0.0.1", 1);
    m_dialogs.Choose(WriteBallMesh(m_folder, "ball.llm", 0.15f));
    Press(IDC_LOAD_MESH);
  }

  // Loads `path` of the server through the panel's button; returns how long it took.
  milliseconds Load(const std::string& path) {
    m_dialogs.Choose(wxString::FromUTF8(m_server.Url(path)));
    const steady_clock::time_point start = steady_clock::now();
    Press(IDC_LOAD_AVATAR);
    return std::chrono::duration_cast<milliseconds>(steady_clock::now() - start);
  }

  float Weight() const { return Doc().m_mesh.morphTargets.at(0).weight; }

  TestFolder m_folder{"tovmar-remote-progress"};
  ScriptedFileDialogs m_dialogs;
  RecordingMessageSink m_messages;
  LoopbackHttpServer m_server;
};

TEST_F(RemoteProgressTest, CancelOrEscapeEndsAStalledFetchAtOnceAndChangesNothing) {
  // Headers and part of the body, then nothing: without an answer, waiting to the time-out.
  const std::string head =
      "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(kDocument.size()) +
      "\r\nConnection: close\r\n\r\n";
  m_server.SetRoute("/half.xml", Route{Behaviour::kStallMidBody, head + kDocument.substr(0, 40)});
  const std::vector<Vec3> positions = Scene().GetMesh(0)->positions;

  for (const Answer answer : {Answer::kCancelButton, Answer::kEscapeKey}) {
    SCOPED_TRACE(static_cast<int>(answer));
    AnsweringFetcher fetcher(answer, milliseconds(5000));
    const ScopedLocationFetcher installed(&fetcher);
    const steady_clock::time_point start = steady_clock::now();
    Load("/half.xml");

    ASSERT_TRUE(fetcher.shownAt.has_value());
    EXPECT_GE(*fetcher.shownAt - start, FetchProgressWindow::kShowAfter);
    EXPECT_LT(steady_clock::now() - *fetcher.shownAt, milliseconds(1000));
    EXPECT_EQ(fetcher.title, wxString::FromUTF8("Avatar 設定を読み込み中"));
    EXPECT_EQ(fetcher.message, wxString::FromUTF8(m_server.Url("/half.xml") + "\n受信済み: 40 / " +
                                                  std::to_string(kDocument.size()) + " バイト"));
    EXPECT_EQ(fetcher.cancelCaption, wxString::FromUTF8("キャンセル"));
    // Gone, with the window as it was and nothing to say.
    EXPECT_EQ(ProgressDialog(), nullptr);
    EXPECT_FALSE(wxIsBusy());
    EXPECT_EQ(Weight(), 0.0f);
    EXPECT_EQ(Scene().GetMesh(0)->positions, positions);
    EXPECT_TRUE(m_messages.messages.empty());
  }
}

TEST_F(RemoteProgressTest, AQuickFetchShowsNoDialogAndAFailedOneTakesItAway) {
  m_server.SetRoute("/a.xml",
                    Route{Behaviour::kRespond, LoopbackHttpServer::Response(200, "OK", kDocument)});
  {
    AnsweringFetcher fetcher(Answer::kNone, milliseconds(60'000));
    const ScopedLocationFetcher installed(&fetcher);
    Load("/a.xml");
    EXPECT_FALSE(fetcher.shownAt.has_value());
    EXPECT_EQ(Weight(), 0.5f);
  }

  // A server that never answers: the dialog shows until the time-out, then the message.
  m_server.SetRoute("/stall.xml", Route{Behaviour::kStall, {}});
  AnsweringFetcher fetcher(Answer::kNone, milliseconds(1000));
  const ScopedLocationFetcher installed(&fetcher);
  const milliseconds waited = Load("/stall.xml");
  EXPECT_TRUE(fetcher.shownAt.has_value());
  EXPECT_GE(waited, milliseconds(1000));
  EXPECT_LT(waited, milliseconds(3000));
  EXPECT_EQ(ProgressDialog(), nullptr);
  EXPECT_EQ(m_messages.messages.size(), 1u);
  EXPECT_EQ(Weight(), 0.5f);
}

TEST_F(RemoteProgressTest, TheDialogShowsAPasswordOfTheAddressMasked) {
  FetchProgressWindow progress(&Panel(), "http://user:secret@example.org/look.xml");
  std::this_thread::sleep_for(FetchProgressWindow::kShowAfter + milliseconds(50));
  EXPECT_TRUE(progress.Callback()(10, 0));
  ASSERT_NE(ProgressDialog(), nullptr);
  EXPECT_EQ(ProgressDialog()->GetMessage(),
            wxString::FromUTF8("http://user:***@example.org/look.xml\n受信済み: 10 バイト"));
}

}  // namespace
}  // namespace tovmar
