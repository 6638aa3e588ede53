// tovmar-cli params, and appearance files given to the commands that deform meshes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/cli/CliTestPaths.h"
#include "tests/support/FixtureMesh.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/RunProcess.h"
#include "tools/LlmWriter.h"

namespace tovmar::test {
namespace {

std::string SampleAppearance() {
  return (std::filesystem::path(TOVMAR_SAMPLE_DIR) / "sample.xml").string();
}

std::string SampleMeshPath() {
  return (std::filesystem::path(TOVMAR_SAMPLE_DIR) / "sample.llm").string();
}

// Seven records; the texture entry between them is no record.
const char kSampleText[] =
    "10001\tBig_Belly_Torso\t0.8\n"
    "10002\tbig_chest\t1.2\n"
    "10003\tBroad_Shoulders\t-0.5\n"
    "10005\tLong_Legs\t1\n"
    "10006\tBig_Head\t0.4\n"
    "20001\tEyebrow_Size\t0.6\n"
    "20002\tHair_Front\t0.3\n";

TEST(CliParams, TextAndJsonListTheSampleRecordsInFileOrder) {
  const ProcessResult text = RunProcess(kCliPath, {"params", SampleAppearance()});
  EXPECT_EQ(text.exitStatus, 0);
  EXPECT_EQ(text.err, "");
  EXPECT_EQ(text.out, kSampleText);

  const ProcessResult json = RunProcess(kCliPath, {"params", "--json", SampleAppearance()});
  EXPECT_EQ(json.exitStatus, 0);
  EXPECT_EQ(json.out,
            "[\n"
            "  {\"id\": 10001, \"name\": \"Big_Belly_Torso\", \"value\": 0.8},\n"
            "  {\"id\": 10002, \"name\": \"big_chest\", \"value\": 1.2},\n"
            "  {\"id\": 10003, \"name\": \"Broad_Shoulders\", \"value\": -0.5},\n"
            "  {\"id\": 10005, \"name\": \"Long_Legs\", \"value\": 1},\n"
            "  {\"id\": 10006, \"name\": \"Big_Head\", \"value\": 0.4},\n"
            "  {\"id\": 20001, \"name\": \"Eyebrow_Size\", \"value\": 0.6},\n"
            "  {\"id\": 20002, \"name\": \"Hair_Front\", \"value\": 0.3}\n"
            "]\n");
}

// Names keep their case and bytes; control characters never reach the terminal and never split
// a field; values JSON cannot hold become null; records keep the values the file leaves out.
TEST(CliParams, AwkwardNamesAndValuesStayReadable) {
  TempFolder folder;
  const std::string path = folder.File("odd.xml");
  ASSERT_TRUE(WriteFileBytes(path,
                             "<linden_genepool><archetype>"
                             "<param id=\"7\" name=\"Tab&#9;Name\" value=\"1e999\"/>"
                             "<param id=\"-3\" name=\"q&quot;uote\\\"/>"
                             "<param ID=\"8\" Name=\"\xc3\xa9t\xc3\xa9\" VALUE=\"2.5e-3\"/>"
                             "</archetype></linden_genepool>"));

  const ProcessResult text = RunProcess(kCliPath, {"params", path});
  EXPECT_EQ(text.exitStatus, 0) << text.err;
  EXPECT_EQ(text.out, "7\tTab?Name\tinf\n-3\tq\"uote\\\t0\n8\t\xc3\xa9t\xc3\xa9\t0.0025\n");

  const ProcessResult json = RunProcess(kCliPath, {"params", path, "--json"});
  EXPECT_EQ(json.exitStatus, 0) << json.err;
  EXPECT_EQ(json.out,
            "[\n"
            "  {\"id\": 7, \"name\": \"Tab\\tName\", \"value\": null},\n"
            "  {\"id\": -3, \"name\": \"q\\\"uote\\\\\", \"value\": 0},\n"
            "  {\"id\": 8, \"name\": \"\xc3\xa9t\xc3\xa9\", \"value\": 0.0025}\n"
            "]\n");
}

TEST(CliParams, HttpLocationIsFetched) {
  LoopbackHttpServer server;
  std::string body = ReadFileText(SampleAppearance());
  server.SetRoute("/a.xml", {LoopbackHttpServer::Behaviour::kRespond,
                             LoopbackHttpServer::Response(200, "OK", body)});
  const ProcessResult r = RunProcess(kCliPath, {"params", server.Url("/a.xml")});
  EXPECT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_EQ(r.out, kSampleText);

  // A location that answers 404 is named as one.
  const ProcessResult missing = RunProcess(kCliPath, {"params", server.Url("/none.xml")});
  EXPECT_EQ(missing.exitStatus, 2);
  EXPECT_EQ(missing.out, "");
  EXPECT_EQ(missing.err, "tovmar-cli: cannot fetch '" + server.Url("/none.xml") +
                             "': the server answered HTTP status 404\n");

  // A password written into the address stays off the terminal.
  std::string withPassword = server.Url("/none.xml");
  withPassword.insert(7, "user:secret@");
  const ProcessResult masked = RunProcess(kCliPath, {"params", withPassword});
  EXPECT_EQ(masked.exitStatus, 2);
  EXPECT_EQ(masked.err.find("secret"), std::string::npos) << masked.err;
  EXPECT_NE(masked.err.find("http://user:***@127.0.0.1:"), std::string::npos) << masked.err;
}

// A server that cannot be reached is told apart from one that answers with an error, for each
// command that reads an appearance address.
TEST(CliParams, UnreachableServerIsNamed) {
  std::string refused;
  {
    const LoopbackHttpServer closed;
    refused = closed.Url("/a.xml");
  }
  TempFolder folder;
  const std::string mesh = folder.File("mesh.llm");
  ASSERT_TRUE(WriteFileBytes(mesh, WriteLlm(MakeFixtureMesh())));
  const std::vector<std::string> commands[] = {
      {"params", refused},
      {"export-obj", mesh, "--appearance", refused, "-o", "-"},
  };
  for (const std::vector<std::string>& args : commands) {
    SCOPED_TRACE(args[0]);
    const ProcessResult r = RunProcess(kCliPath, args);
    EXPECT_EQ(r.exitStatus, 2);
    EXPECT_EQ(r.err, "tovmar-cli: cannot fetch '" + refused + "': connection refused\n");
  }
}

// export-obj applies the appearance file first: --weight then overrides what it set.
TEST(CliParams, ExportObjAppliesTheAppearanceBeforeTheWeights) {
  TempFolder folder;
  ASSERT_TRUE(WriteFileBytes(folder.File("mesh.llm"), WriteLlm(MakeFixtureMesh())));
  ASSERT_TRUE(WriteFileBytes(folder.File("look.xml"),
                             "<linden_genepool><archetype>"
                             "<param id=\"1\" name=\"OTHER\" value=\"0.5\"/>"
                             "<param id=\"2\" name=\"arm_up\" value=\"1\"/>"
                             "<param id=\"3\" name=\"Unknown\" value=\"9\"/>"
                             "</archetype></linden_genepool>"));

  const ProcessResult r = RunProcess(
      kCliPath, {"export-obj", folder.File("mesh.llm"), "--appearance", folder.File("look.xml"),
                 "--weight", "Other=-0.25", "-o", folder.File("out.obj")});
  EXPECT_EQ(r.exitStatus, 0) << r.err;
  const ObjFile obj = ParseObj(ReadFileText(folder.File("out.obj")));
  ASSERT_EQ(obj.v.size(), 4u);
  // Other: -0.25 from --weight, not 0.5 from the file; both Arm_Up targets: 1 from the file.
  EXPECT_NEAR(obj.v[0][0], 0.0, 1e-5);
  EXPECT_NEAR(obj.v[1][0], 2.1, 1e-5);
  EXPECT_NEAR(obj.v[1][1], 2.3, 1e-5);
  EXPECT_NEAR(obj.v[3][2], 3.8, 1e-5);
}

// The appearance location is fetched once for a whole batch of pictures.
TEST(CliParams, RenderFetchesTheAppearanceOnceForEveryFile) {
  TempFolder folder;
  ASSERT_TRUE(WriteFileBytes(folder.File("a.llm"), WriteLlm(MakeFixtureMesh())));
  ASSERT_TRUE(WriteFileBytes(folder.File("b.llm"), WriteLlm(MakeFixtureMesh())));
  LoopbackHttpServer server;
  server.SetRoute("/look.xml",
                  {LoopbackHttpServer::Behaviour::kRespond,
                   LoopbackHttpServer::Response(
                       200, "OK",
                       "<linden_genepool><archetype><param id=\"1\" name=\"Other\" value=\"1\"/>"
                       "</archetype></linden_genepool>")});
  TempFolder out;
  const ProcessResult r =
      RunProcess(kCliPath, {"render", folder.File("a.llm"), folder.File("b.llm"), "--appearance",
                            server.Url("/look.xml"), "--size", "16x16", "-o", out.Path().string()});
  EXPECT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_EQ(out.Entries(), (std::vector<std::string>{"a.png", "b.png"}));
  EXPECT_EQ(server.RequestCount("/look.xml"), 1);
}

// A file with several archetypes, as the world's client writes: --archetype chooses one by name
// and shapes the mesh as a file holding only that one does; the first is used without it.
TEST(CliParams, ArchetypesAreListedAndChosenByName) {
  TempFolder folder;
  const std::string several = folder.File("several.xml");
  const std::string chubby = folder.File("chubby.xml");
  const char* kChubby = R"(<archetype name="F A Chubby">
    <param id="1" name="Big_Belly_Torso" value="1"/><param id="2" name="big_chest" value="1"/>
  </archetype>)";
  ASSERT_TRUE(WriteFileBytes(several, std::string(R"(<linden_genepool version="1.0">
  <archetype name="F A Default"><param id="1" name="Big_Belly_Torso" value="0.1"/></archetype>
  )") + kChubby + "\n<archetype name=\"Empty\"/></linden_genepool>"));
  ASSERT_TRUE(
      WriteFileBytes(chubby, std::string("<linden_genepool>") + kChubby + "</linden_genepool>"));

  ProcessResult r = RunProcess(kCliPath, {"params", several, "--archetypes"});
  EXPECT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_EQ(r.out, "F A Default\nF A Chubby\nEmpty\n");
  r = RunProcess(kCliPath, {"params", several, "--archetype", "f a chubby"});
  EXPECT_EQ(r.out, "1\tBig_Belly_Torso\t1\n2\tbig_chest\t1\n");

  const auto obj = [&](std::vector<std::string> options) {
    options.insert(options.begin(), {"export-obj", SampleMeshPath()});
    options.insert(options.end(), {"-o", "-"});
    const ProcessResult exported = RunProcess(kCliPath, options);
    EXPECT_EQ(exported.exitStatus, 0) << exported.err;
    return exported.out;
  };
  const std::string first = obj({"--appearance", several});
  const std::string chosen = obj({"--appearance", several, "--archetype", "F A Chubby"});
  EXPECT_NE(chosen, first);
  EXPECT_EQ(chosen, obj({"--appearance", chubby}));

  for (const auto& [options, message] :
       std::vector<std::pair<std::vector<std::string>, std::string>>{
           {{"--appearance", several, "--archetype", "F A Thin"},
            "no archetype named 'F A Thin' in '" + several +
                "'; its archetypes are 'F A Default', 'F A Chubby', 'Empty'"},
           {{"--appearance", several, "--archetype", "Empty"}, "holds no parameters"},
           {{"--archetype", "F A Chubby"}, "--archetype needs --appearance"}}) {
    std::vector<std::string> args = {"export-obj", SampleMeshPath()};
    args.insert(args.end(), options.begin(), options.end());
    args.insert(args.end(), {"-o", folder.File("no.obj")});
    r = RunProcess(kCliPath, args);
    EXPECT_EQ(r.exitStatus, 2);
    EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
  }
}

}  // namespace
}  // namespace tovmar::test
