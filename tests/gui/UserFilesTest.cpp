// What the window does to the user's files: saving never empties a file that holds something nor
// replaces one unasked, only regular files open as the document, and the start-up options take
// any file name the system can open.
#include <wx/config.h>
#include <wx/uiaction.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/CommandIds.h"
#include "app/CommandLineInfo.h"
#include "app/FileNames.h"
#include "app/Profile.h"
#include "app/RecentFiles.h"
#include "base/FileBytes.h"
#include "mesh/SceneStore.h"
#include "panel/ViewContextMenu.h"
#include "tests/gui/AppAccess.h"
#include "tests/gui/PanelCommands.h"
#include "tests/support/RecordingMessageSink.h"
#include "tests/support/ScriptedAddressPrompt.h"
#include "tests/support/ScriptedFileDialogs.h"
#include "tests/support/ScriptedViewPrompts.h"
#include "tests/support/WxTestUtil.h"
#include "tools/LlmWriter.h"

namespace tovmar {
namespace {

std::string Bytes(const wxString& path) {
  std::ifstream in(PathFromUtf8(CorePath(path)), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Opens the pipe at `path` for writing, without waiting, over and over from three seconds on
// until it goes: an open that waits for a writer then ends.
class PipeFreer {
 public:
  explicit PipeFreer(std::string path)
      : m_thread([this, path = std::move(path)] {
          if (m_gone.wait_for(std::chrono::seconds(3)) == std::future_status::ready) return;
          while (m_gone.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
            const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
          }
        }) {}
  ~PipeFreer() {
    m_going.set_value();
    m_thread.join();
  }
  PipeFreer(const PipeFreer&) = delete;
  PipeFreer& operator=(const PipeFreer&) = delete;

 private:
  std::promise<void> m_going;
  std::future<void> m_gone = m_going.get_future();
  std::thread m_thread;
};

class UserFilesTest : public testing::Test {
 protected:
  ~UserFilesTest() override { Frame().NewDocument(); }

  // Ctrl+S typed with the keyboard focus in the 3D view.
  static void PressCtrlS() {
    View3D().SetFocus();
    PumpEvents(40);
    wxUIActionSimulator().Char('S', wxMOD_CONTROL);
    PumpEvents(100);
  }

  TestFolder m_folder{"tovmar-user-files"};
  ScriptedFileDialogs m_dialogs;
  // Saved shapes take the name the prompt proposes.
  ScriptedViewPrompts m_shapeNames;
  RecordingMessageSink m_messages;
};

TEST_F(UserFilesTest, SaveNeverEmptiesAFileThatHoldsSomething) {
  // A mesh opened as the document: Ctrl+S asks nothing and leaves it as it was.
  const wxString mesh = WriteBallMesh(m_folder, "ball.llm", 0.1f);
  const std::string meshBytes = Bytes(mesh);
  ASSERT_TRUE(Frame().OpenDocument(mesh));
  PressCtrlS();
  EXPECT_TRUE(m_dialogs.requests.empty());
  EXPECT_EQ(Bytes(mesh), meshBytes);
  EXPECT_EQ(Frame().GetTitle(), "ball.llm - Tovmar");

  // Saved for the first time into a file with content, chosen in the dialog and confirmed: left
  // as it is too.
  Frame().NewDocument();
  const wxString notes = m_folder.File("notes.tovm");
  ASSERT_TRUE(WriteFileBytes(CorePath(notes), "not empty"));
  m_dialogs.Choose(notes);
  m_messages.answers = {true};
  PressCtrlS();
  ASSERT_EQ(m_dialogs.requests.size(), 1u);
  EXPECT_EQ(m_dialogs.requests[0].defaultFile, wxString::FromUTF8("無題.tovm"));
  EXPECT_EQ(m_messages.questions.size(), 1u);
  EXPECT_EQ(Bytes(notes), "not empty");
  EXPECT_EQ(Frame().GetTitle(), "notes.tovm - Tovmar");

  // A new name becomes an empty document file, which the next Ctrl+S keeps.
  Frame().NewDocument();
  const wxString fresh = m_folder.File("fresh.tovm");
  m_dialogs.Choose(fresh);
  PressCtrlS();
  PressCtrlS();
  EXPECT_EQ(m_dialogs.requests.size(), 2u);
  ASSERT_TRUE(std::filesystem::exists(PathFromUtf8(CorePath(fresh))));
  EXPECT_EQ(Bytes(fresh), "");
  EXPECT_EQ(Frame().GetTitle(), "fresh.tovm - Tovmar");
  EXPECT_TRUE(m_messages.messages.empty());
  EXPECT_EQ(m_messages.questions.size(), 1u);

  // A folder of that name takes no document: the message names it, in Japanese.
  Frame().NewDocument();
  const wxString folder = m_folder.File("folder.tovm");
  std::filesystem::create_directory(PathFromUtf8(CorePath(folder)));
  m_dialogs.Choose(folder);
  m_messages.answers = {true};
  PressCtrlS();
  ASSERT_EQ(m_messages.messages.size(), 1u);
  EXPECT_EQ(m_messages.messages[0],
            "ドキュメントを保存できませんでした。\n"
            "書き込めないフォルダかファイルか、通常のファイルではありません。\n" +
                CorePath(folder));
}

// The menu's saves propose the mesh's name with the extension, add the extension to a name typed
// without one, and replace a file of the final name only when the user says Yes; No writes
// nothing.
TEST_F(UserFilesTest, SavesAskBeforeReplacingTheFileOfTheFinalName) {
  Panel().LoadMeshFile(WriteBallMesh(m_folder, "ball.llm", 0.1f), m_folder.File(""));
  ShownScene();
  const std::string kept = "the user's own file";
  const struct {
    int command;
    const char* extension;
  } saves[] = {
      {ID_VIEW_SAVE_PICTURE, "png"}, {ID_VIEW_EXPORT_OBJ, "obj"}, {ID_VIEW_SAVE_SHAPE, "xml"}};
  for (const auto& c : saves) {
    SCOPED_TRACE(c.extension);
    const std::string name = std::string("sample.") + c.extension;
    const wxString target = m_folder.File(name);
    ASSERT_TRUE(WriteFileBytes(CorePath(target), kept));
    m_dialogs.requests.clear();
    m_messages.questions.clear();

    // "sample" typed: the question names "sample.EXT", and No leaves it alone.
    m_dialogs.Choose(m_folder.File("sample"));
    m_messages.answers = {false};
    Panel().RunViewMenuCommand(c.command);
    ASSERT_EQ(m_dialogs.requests.size(), 1u);
    EXPECT_EQ(m_dialogs.requests[0].defaultFile.utf8_string(), std::string("ball.") + c.extension);
    EXPECT_EQ(m_messages.questions,
              std::vector<std::string>{"「" + name + "」は既にあります。\n置き換えますか?"});
    EXPECT_EQ(Bytes(target), kept);

    // Yes: the file of the final name is written.
    m_dialogs.Choose(m_folder.File("sample"));
    m_messages.answers = {true};
    Panel().RunViewMenuCommand(c.command);
    EXPECT_EQ(m_messages.questions.size(), 2u);
    EXPECT_NE(Bytes(target), kept);
    EXPECT_FALSE(std::filesystem::exists(PathFromUtf8(CorePath(m_folder.File("sample")))));
    EXPECT_EQ(m_messages.messages, std::vector<std::string>());
  }
}

// Only a regular file opens as the document: a pipe, a folder or a device is refused at once with
// a message, by every way of opening one, and the window goes on as it was.
TEST_F(UserFilesTest, DocumentOpenRefusesWhatIsNotARegularFileWithoutWaiting) {
  const std::string pipe = m_folder.File("pipe.tovm").utf8_string();
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // Should an open wait for the pipe's writer, this writer frees it after a while, so that the
  // test fails on the time it took instead of hanging.
  const PipeFreer freer(pipe);
  const wxString pipeName = wxString::FromUTF8(pipe);
  const struct {
    const char* what;
    std::function<bool()> open;
  } cases[] = {
      {"pipe", [&] { return Frame().OpenDocument(pipeName); }},
      {"pipe by Ctrl+O",
       [&] {
         m_dialogs.Choose(pipeName);
         View3D().SetFocus();
         PumpEvents(40);
         wxUIActionSimulator().Char('O', wxMOD_CONTROL);
         PumpEvents(100);
         return false;
       }},
      {"pipe dropped",
       [&] {
         // The event owns the list of names it carries.
         wxDropFilesEvent drop(wxEVT_DROP_FILES, 1, new wxString[1]{pipeName});
         Frame().GetEventHandler()->ProcessEvent(drop);
         return false;
       }},
      {"folder", [&] { return Frame().OpenDocument(m_folder.File("")); }},
      {"device", [&] { return Frame().OpenDocument("/dev/zero"); }},
  };
  const wxString title = Frame().GetTitle();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    m_messages.messages.clear();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(c.open());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    ASSERT_EQ(m_messages.messages.size(), 1u);
    EXPECT_THAT(m_messages.messages[0],
                testing::HasSubstr("フォルダ、名前付きパイプ、デバイスは開けません。"));
    EXPECT_EQ(Frame().GetTitle(), title);
  }
}

// An address typed with a password is remembered without it, also one an older profile kept, and
// the profile is the user's alone (0600), also one that others could read before.
TEST_F(UserFilesTest, AddressesAreRememberedWithoutPasswordsInAPrivateProfile) {
  setenv("no_proxy", "127.0.0.1", 1);
  Panel().LoadMeshFile(WriteBallMesh(m_folder, "ball.llm", 0.1f), m_folder.File(""));
  wxConfigBase::Get()->Write("/RecentUrls/Url1", "http://old:pw@127.0.0.1:1/old.xml");
  ScriptedAddressPrompt prompt;
  prompt.answers = {"http://user:secret@127.0.0.1:1/a.xml", wxString()};
  Panel().RunViewMenuCommand(ID_VIEW_LOAD_URL);
  Panel().RunViewMenuCommand(ID_VIEW_LOAD_URL);
  ASSERT_EQ(prompt.offered.size(), 2u);
  EXPECT_EQ(prompt.offered[0], wxArrayString(1, "http://old@127.0.0.1:1/old.xml"));
  EXPECT_EQ(prompt.offered[1][0], "http://user@127.0.0.1:1/a.xml");

  ASSERT_TRUE(RecentFiles::Save());
  const std::filesystem::path profile = PathFromUtf8(CorePath(ProfilePath()));
  const std::string text = Bytes(ProfilePath());
  EXPECT_THAT(text, testing::HasSubstr("http://user@127.0.0.1:1/a.xml"));
  EXPECT_THAT(text, testing::Not(testing::HasSubstr("secret")));
  EXPECT_THAT(text, testing::Not(testing::HasSubstr(":pw@")));
  EXPECT_EQ(std::filesystem::status(profile).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

  // A profile that everyone could read is narrowed when it is opened, and stays so when written.
  const wxString other = m_folder.File("other.conf");
  ASSERT_TRUE(WriteFileBytes(CorePath(other), "[RecentUrls]\nUrl1=http://h/a.xml\n"));
  ::chmod(CorePath(other).c_str(), 0644);
  bool readable = false;
  const std::unique_ptr<wxConfigBase> opened = OpenProfile(other, readable);
  EXPECT_TRUE(readable);
  opened->Write("/RecentUrls/Url2", "http://h/b.xml");
  EXPECT_TRUE(WriteProfile(*opened));
  EXPECT_EQ(std::filesystem::status(PathFromUtf8(CorePath(other))).permissions() &
                std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

// File names are bytes: names that are not valid UTF-8 reach the files they name, from the command
// line through the panel to the readers.
TEST_F(UserFilesTest, StartupOptionsTakeNamesThatAreNotUtf8) {
  const std::filesystem::path folder = m_folder.Path();
  const std::filesystem::path mesh = folder / "ball\xff\xfe.llm";
  const std::filesystem::path look = folder / "look\xe9.xml";
  std::filesystem::rename(PathFromUtf8(CorePath(WriteBallMesh(m_folder, "ball.llm", 0.1f))), mesh);
  ASSERT_TRUE(WriteFileBytes(look.string(),
                             "<linden_genepool><archetype><param id='1' name='Big_Belly' "
                             "value='0.75'/></archetype></linden_genepool>"));

  std::string meshArg = mesh.string();
  std::string lookArg = "--appearance=" + look.string();
  std::vector<std::string> words = {"tovmar",   "--mesh", meshArg,  lookArg,
                                    "doc.tovm", "--",     "--mesh", "after"};
  std::vector<char*> args;
  for (std::string& word : words) args.push_back(word.data());
  const StartupPaths paths = TakeStartupPaths(args);
  EXPECT_EQ(paths.mesh, mesh.string());
  EXPECT_EQ(paths.appearance, look.string());
  EXPECT_EQ(paths.texture, "");
  EXPECT_EQ(std::vector<std::string>(args.begin(), args.end()),
            (std::vector<std::string>{"tovmar", "doc.tovm", "--", "--mesh", "after"}));

  App().ApplyStartupPaths(paths);
  EXPECT_TRUE(m_messages.messages.empty());
  SceneStore& store = Scene();
  ASSERT_EQ(store.MeshCount(), 2u);
  EXPECT_EQ(store.GetMesh(0)->header.name, mesh.string());
  EXPECT_EQ(CorePath(Doc().GetMeshFolder()), (folder / "").string());
  EXPECT_EQ(Doc().m_mesh.morphTargets.at(0).weight, 0.75f);
}

// A .llm file named where a document would stand loads as the mesh, as a file manager passes it.
TEST(StartupMeshArgument, LlmFileNamedAloneIsTheMesh) {
  struct Case {
    std::vector<std::string> words;
    std::string mesh;
    std::vector<std::string> kept;
  };
  const Case cases[] = {
      {{"tovmar", "body.LLM"}, "body.LLM", {"tovmar"}},
      {{"tovmar", "doc.tovm"}, "", {"tovmar", "doc.tovm"}},
      {{"tovmar", "--mesh", "a.llm", "b.llm"}, "a.llm", {"tovmar", "b.llm"}},
      {{"tovmar", "--", "c.llm"}, "", {"tovmar", "--", "c.llm"}},
      {{"tovmar", ".llm", "-x.llm"}, "", {"tovmar", ".llm", "-x.llm"}},
  };
  for (Case c : cases) {
    SCOPED_TRACE(c.words.back());
    std::vector<char*> args;
    for (std::string& word : c.words) args.push_back(word.data());
    EXPECT_EQ(TakeStartupPaths(args).mesh, c.mesh);
    EXPECT_EQ(std::vector<std::string>(args.begin(), args.end()), c.kept);
  }
}

}  // namespace
}  // namespace tovmar
