// An appearance address that gives no parameters says so in the window, in Japanese, naming the
// address with its password masked and what happened; nothing of the mesh changes.
#include <netdb.h>
#include <stdlib.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "appearance/LocationFetcher.h"
#include "mesh/SceneStore.h"
#include "panel/ControlIds.h"
#include "panel/FetchMessages.h"
#include "tests/gui/AppAccess.h"
#include "tests/gui/PanelCommands.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/RecordingMessageSink.h"
#include "tests/support/ScriptedFileDialogs.h"

namespace tovmar {
namespace {

using std::chrono::milliseconds;
using testing::HasSubstr;
using Behaviour = LoopbackHttpServer::Behaviour;
using Route = LoopbackHttpServer::Route;

// Whether the resolver refuses a name of the reserved ".invalid" domain at once. Where it waits
// for a name server it cannot reach, an unknown host is indistinguishable from a time-out.
bool ResolverRefusesAtOnce() {
  const auto start = std::chrono::steady_clock::now();
  addrinfo* found = nullptr;
  const int error = getaddrinfo("nohost.invalid", "80", nullptr, &found);
  if (found != nullptr) freeaddrinfo(found);
  return error != 0 && std::chrono::steady_clock::now() - start < milliseconds(500);
}

class RemoteFailureMessageTest : public testing::Test {
 protected:
  RemoteFailureMessageTest() {
    setenv("no_proxy", "127.0.0.1", 1);
    m_dialogs.Choose(WriteBallMesh(m_folder, "ball.llm", 0.15f));
    Press(IDC_LOAD_MESH);
  }

  TestFolder m_folder{"tovmar-remote-failure"};
  ScriptedFileDialogs m_dialogs;
  RecordingMessageSink m_messages;
  LoopbackHttpServer m_server;
};

TEST_F(RemoteFailureMessageTest, EachFailureIsToldWithTheAddress) {
  const std::string big(4096, 'x');
  m_server.SetRoute("/broken.xml",
                    Route{Behaviour::kRespond, LoopbackHttpServer::Response(500, "Oops", "no")});
  m_server.SetRoute("/stall.xml", Route{Behaviour::kStall, {}});
  m_server.SetRoute("/loop.xml",
                    Route{Behaviour::kRespond, LoopbackHttpServer::Response(
                                                   302, "Found", "", "Location: /loop.xml\r\n")});
  m_server.SetRoute("/big.xml",
                    Route{Behaviour::kRespond, LoopbackHttpServer::Response(200, "OK", big)});
  m_server.SetRoute("/page.html",
                    Route{Behaviour::kRespond, LoopbackHttpServer::Response(200, "OK", "<html/>")});
  // A port that was just given up: nothing listens there.
  std::string closedPort;
  {
    const LoopbackHttpServer gone;
    closedPort = gone.Url("/a.xml");
  }
  const std::string withPassword =
      "http://user:secret@127.0.0.1:" + std::to_string(m_server.Port()) + "/missing.xml";
  struct Case {
    std::string address;
    std::string cause;
    std::string shownAddress;
  };
  std::vector<Case> cases = {
      {m_server.Url("/missing.xml"), "HTTP 404 Not Found", m_server.Url("/missing.xml")},
      {withPassword, "HTTP 404", "http://user:***@127.0.0.1:"},
      {m_server.Url("/broken.xml"), "HTTP 500", m_server.Url("/broken.xml")},
      {closedPort, "接続を拒否されました", closedPort},
      {m_server.Url("/stall.xml"), "時間内に応答しませんでした", m_server.Url("/stall.xml")},
      {m_server.Url("/big.xml"), "大きすぎます", m_server.Url("/big.xml")},
      {m_server.Url("/loop.xml"), "リダイレクト) が多すぎます (上限 5 回)",
       m_server.Url("/loop.xml")},
      {m_server.Url("/page.html"), "Avatar 設定のファイルではありません",
       m_server.Url("/page.html")},
  };
  if (ResolverRefusesAtOnce()) {
    cases.push_back(
        {"http://nohost.invalid/a.xml", "ホスト名が見つかりません", "http://nohost.invalid/a.xml"});
  }
  // The words for an unknown host, whatever the resolver does here.
  EXPECT_EQ(FetchFailureMessage(
                "http://u:pw@nohost.invalid/a.xml",
                FetchResult{
                    FetchStatus::kNotLoaded, {}, "unknown host", FetchFailure::kUnknownHost, 0, 0}),
            "Avatar 設定を読み込めませんでした。\nホスト名が見つかりません。\n"
            "http://u:***@nohost.invalid/a.xml");
  DefaultLocationFetcher fetcher(FetchOptions{milliseconds(2000), milliseconds(1000), 1024, 5});
  const ScopedLocationFetcher installed(&fetcher);
  const std::vector<Vec3> positions = Scene().GetMesh(0)->positions;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    m_messages.messages.clear();
    Panel().LoadAppearance(wxString::FromUTF8(c.address));
    ASSERT_EQ(m_messages.messages.size(), 1u);
    const std::string& message = m_messages.messages[0];
    EXPECT_THAT(message, testing::StartsWith("Avatar 設定を読み込めませんでした。\n"));
    EXPECT_THAT(message, HasSubstr(c.cause));
    EXPECT_THAT(message, HasSubstr(c.shownAddress));
    EXPECT_THAT(message, testing::Not(HasSubstr("secret")));
    EXPECT_EQ(Scene().GetMesh(0)->positions, positions);
  }
}

}  // namespace
}  // namespace tovmar
