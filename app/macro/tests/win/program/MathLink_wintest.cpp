// The link in the running program, against the native peer (mlpeer) on
// 127.0.0.1: the greeting, every request kind with its replies and error
// texts, a peer without the session secret, the peer closing, the dialog,
// a missing library or call, and a library that faults inside its calls.
#include "vp_gtest.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <windows.h>

#include "core/feedback/win/MSG.h"
#include "core/frame/UM.h"
#include "core/frame/win/App.h"
#include "core/model/Dataset.h"
#include "core/model/Plan.h"
#include "core/symbols/Sym.h"
#include "macro/link/win/VML.h"
#include "resource.h"
#include "TestProgram.h"

extern char **environ;

namespace {

// Both sides must hold this same text: SetUp() puts it in the program's environment, and
// Peer::start() hands it to the peer on its command line.
const char *const k_secret = "test-session-3f9c";
// The message boxes raised so far, oldest first, each as "caption|text". SetUp() empties it, and
// tests with several parts empty it again between them.
std::vector<std::string> g_boxes;

// Stands in for the message box: records it and answers OK at once, so no modal box holds up a
// test.
int capture(HWND, const char *text, const char *caption, UINT)
{
    g_boxes.push_back(std::string(caption) + "|" + text);
    return IDOK;
}

// The whole file as one string; a file that does not exist yet gives an empty string, which lets
// start() poll for the peer's output.
std::string read_file(const std::string &path)
{
    std::ifstream f(path);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// The peer, listening on a free port of 127.0.0.1 and running script.
struct Peer {
    // The peer's process while it has to be waited for; serve() sets it back to -1 once the
    // process has been reaped.
    pid_t pid = -1;
    int port = 0;
    std::string out;

    // connect_port 0: listen on a free port; else join velplot3 listening
    // there.
    bool start(const std::vector<std::string> &script, const char *secret = k_secret, int connect_port = 0)
    {
        // Numbers the peers of this run, so each has its own script and output file: mlpeer1.txt
        // and mlpeer1.out, then mlpeer2.txt and so on.
        static int n;
        const std::string base = std::string(VP_LINK_TMP) + "/mlpeer" + std::to_string(++n);
        out = base + ".out";
        // The stream is a temporary that closes at the end of this statement, so the script is
        // complete on disk before the peer is spawned.
        std::ofstream(base + ".txt") << [&] {
            std::string s;
            for (const std::string &l : script)
                s += l + "\n";
            return s;
        }();
        // Output left by an earlier run would otherwise be taken for this peer's, and the loop
        // below would read an old port from it.
        std::remove(out.c_str());
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        // Descriptor 1 is the peer's standard output; serve() and the wait for the port both read
        // it from this file.
        posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const std::string script_path = base + ".txt";
        const std::string port_arg = std::to_string(connect_port);
        const char *argv[] = {VP_MLPEER, connect_port ? "--connect" : "--listen", port_arg.c_str(), "--secret", secret,
                              "--timeout", "20", script_path.c_str(), nullptr};
        int r = posix_spawn(&pid, VP_MLPEER, &fa, nullptr, const_cast<char **>(argv), environ);
        posix_spawn_file_actions_destroy(&fa);
        if (r != 0)
            return false;
        port = connect_port;
        // A joining peer is given its port, so there is no line to wait for; it may still be
        // starting when this returns.
        if (connect_port)
            return true;
        // Waits up to 200 * 50 ms = 10 s for the peer to report the port it was given.
        for (int i = 0; i < 200; ++i) {
            std::string o = read_file(out);
            size_t at = o.find("listening on 127.0.0.1:");
            // The line break must be there too: without it the file may hold only the first digits
            // of the port, such as 52 of 52107.
            if (at != std::string::npos && o.find('\n', at) != std::string::npos) {
                // 23 is the length of the text searched for, so the number starts right behind it;
                // text that is no number gives 0 and a false result.
                port = std::atoi(o.c_str() + at + 23);
                return port > 0;
            }
            Sleep(50);
        }
        return false;
    }
    // Polls the link as the frame's timer does until the peer ends (at
    // most 20 s; 2 s once no link is open, as after a fault, which leaves
    // the peer waiting); the peer's output without its first line.
    std::string serve()
    {
        int status = 0;
        for (int i = 0, idle = 0; i < 2000 && idle < 200 && pid > 0; ++i) {
            VML_OnTimer(App_Frame(), IDT_MathLinkPoll);
            TestProgram_Pump();
            // Counts passes in a row without an open link; a single pass with the link open starts
            // the count again.
            idle = VML_IsOpen() ? 0 : idle + 1;
            // WNOHANG keeps the wait from blocking, since the peer can only go on while this loop
            // polls the link for it.
            if (waitpid(pid, &status, WNOHANG) == pid)
                pid = -1;
            else
                Sleep(10);
        }
        if (pid > 0) {
            // The peer outlived the limits. The second wait blocks until it is really gone, so its
            // output file no longer grows when it is read below.
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            pid = -1;
        }
        std::string o = read_file(out);
        // Without a line break find() gives npos, and npos + 1 wraps to 0, so the output is then
        // returned whole.
        return o.substr(o.find('\n') + 1);
    }
    std::string link_text() const { return std::to_string(port); }
};

// Names the library file in the INI file. It has to be called before the link is opened, and
// TearDown() deletes the INI file so the choice ends with the test.
void set_library(const char *file)
{
    WritePrivateProfileStringA("MathLink", "mthlnk32", file, App_IniPath());
}

// One running program serves all the tests here; SetUp() and TearDown() give each test an empty
// box list, the right secret, no chosen fault and no link left from the test before.
class MathLink : public ::testing::Test {
protected:
    // The hook found by SetUp(), put back by TearDown().
    MsgBoxHook old = nullptr;
    static void SetUpTestSuite() { ASSERT_TRUE(TestProgram_Start()); }
    void SetUp() override
    {
        old = MSG_SetBoxHook(capture);
        g_boxes.clear();
        Sym_SetBool("user_interactive", false);
        SetEnvironmentVariableA("VELTRIX_LINK_SECRET", k_secret);
        // A null value removes the variable, so a fault chosen by an earlier test does not carry
        // over.
        SetEnvironmentVariableA("MTHLNK32_FAULT", nullptr);
    }
    void TearDown() override
    {
        // The hook is restored last, so a box raised while the link or the plans close is still
        // captured instead of waiting for a user.
        VML_Shutdown();
        DeleteFileA(App_IniPath());   // other tests expect no INI file
        close_all_plans();
        TestProgram_Pump();
        MSG_SetBoxHook(old);
    }
};

// Runs one long script over a single link. After a request meant to fail, the script mostly asks
// for mathlink_lasterror, so the error text appears in the peer's output next to the failure.
TEST_F(MathLink, RequestsAndReplies)
{
    const std::string long_value(250, 'v');
    Peer peer;
    // The second getlink of m is deliberate: the name is taken by then, which gives the name
    // conflict.
    ASSERT_TRUE(peer.start({
        ":getlink m 3x2 1 2 3 4 5 6",
        ":getlink m 3x2 1 2 3 4 5 6",
        "$putlinkval mathlink_lasterror",
        "$putlink m",
        "x = 2 + 3",
        "$putlinkval x",
        "x = (1",
        "$putlinkval mathlink_lasterror",
        ":getlink c 2x2x2 1 2 3 4 5 6 7 8",
        "$putlinkval mathlink_lasterror",
        "$putlinkval nosuch",
        "$putlinkval mathlink_lasterror",
        "$putlink nosuch",
        ":getlinkval y hello there",
        "$putlinkval y",
        ":getlinkval z " + long_value,
        "$putlinkval mathlink_lasterror",
        "$getlinkval w",
        ":packet 3 junk",
        "$putlinkval mathlink_lasterror",
    }));
    ASSERT_EQ(VML_OpenLink(peer.link_text().c_str()), 1);
    EXPECT_TRUE(VML_IsOpen());
    EXPECT_EQ(VML_OpenLink(peer.link_text().c_str()), -1);   // one link at a time
    // No request has been handled before serve() polls, so the variable still has its starting
    // text.
    EXPECT_STREQ(Sym_GetString("mathlink_lasterror"), "No Previous Error.");
    const std::string out = peer.serve();
    // After the greeting, each of the 20 requests ends in one symbol: $VeltrixReady when it
    // worked, $Failed when it was refused. A value or error text comes before that symbol, so a
    // shifted or missing reply shows up here.
    EXPECT_EQ(out,
              "string: $VeltrixReady\n"
              "end\n"
              "symbol: $VeltrixReady\n"
              "symbol: $Failed\n"
              "string: Dataset name conflict.\n"
              "symbol: $VeltrixReady\n"
              "array 3x2: 1 2 3 4 5 6\n"
              "symbol: $VeltrixReady\n"
              "symbol: $VeltrixReady\n"
              "string: 5\n"
              "symbol: $VeltrixReady\n"
              "symbol: $Failed\n"
              "string: Syntax error.\n"
              "symbol: $VeltrixReady\n"
              "symbol: $Failed\n"
              "string: Error in command\n"
              "symbol: $VeltrixReady\n"
              "symbol: $Failed\n"
              "string: Unknown scalar variable -- 'nosuch'\n"
              "symbol: $VeltrixReady\n"
              "symbol: $Failed\n"
              "symbol: $VeltrixReady\n"
              "string: hello there\n"
              "symbol: $VeltrixReady\n"
              "symbol: $Failed\n"
              "string: Value too long for scalar variable -- 'z'\n"
              "symbol: $VeltrixReady\n"
              "string: Error in command\n"
              "symbol: $Failed\n"
              "symbol: $Failed\n"
              "string: Unsupported packet type -- must be MESSAGEPKT.\n"
              "symbol: $VeltrixReady\n");
    // Checks the matrix in the program itself: 3x2 means 3 rows of 2 columns, so values[2] is the
    // first number of row 1.
    Plan *m = find_text_window("m");
    ASSERT_NE(m, nullptr);
    ASSERT_NE(m->dataset, nullptr);
    EXPECT_EQ(m->dataset->ncols, 2);
    EXPECT_EQ(m->dataset->nrows, 3);
    EXPECT_EQ(m->dataset->values[1], 2.0f);   // row-major: row 0 is 1 2
    EXPECT_EQ(m->dataset->values[2], 3.0f);
    EXPECT_EQ(m->dataset->data_max, 6.0f);
    EXPECT_STREQ(m->dataset->path, "m");
    // Refused requests leave nothing behind: no window for the 2x2x2 array and no variable for the
    // overlong value.
    EXPECT_EQ(find_text_window("c"), nullptr);
    EXPECT_EQ(Sym_GetString("z"), nullptr);

    // The peer has gone: a poll closes the link with its box, after the
    // syntax-error box of the evaluated text.
    VML_OnTimer(App_Frame(), IDT_MathLinkPoll);
    EXPECT_FALSE(VML_IsOpen());
    // Exactly two boxes: the other refused requests in the script reach the peer as error texts
    // without raising a box.
    ASSERT_EQ(g_boxes.size(), 2u) << (g_boxes.empty() ? "" : g_boxes[0]);
    EXPECT_EQ(g_boxes[0], "Warning!|Syntax error in line:\n\"x = (1\"\n6 characters from beginning of line.");
    EXPECT_EQ(g_boxes.back(), "Warning!|MathLink Error: 11 -- the other side closed the link\nClosing connection.");

    std::string status;
    // The handler must be registered before the dialog is run, because it is what reads the status
    // and presses OK to end it.
    TestDialog_Expect("MathLink to Mathematica", [&](HWND dlg) {
        char buf[128] = "";
        GetDlgItemTextA(dlg, IDC_MLINK_STATUS, buf, sizeof buf);
        status = buf;
        TestDialog_Press(dlg, IDOK);
    });
    DlgMLink_RunDialog(App_Frame());
    EXPECT_TRUE(TestDialog_Handled());
    EXPECT_EQ(status, "Not Connected.");
}

TEST_F(MathLink, DialogConnectsAndRefusesBadTexts)
{
    Peer peer;
    ASSERT_TRUE(peer.start({"$putlinkval mathlink_lasterror"}));
    std::vector<std::string> seen;
    // Works the dialog through five observations, kept in seen in order and compared once it has
    // closed.
    TestDialog_Expect("MathLink to Mathematica", [&](HWND dlg) {
        char buf[256] = "";
        auto status = [&] {
            GetDlgItemTextA(dlg, IDC_MLINK_STATUS, buf, sizeof buf);
            seen.push_back(buf);
        };
        SetDlgItemTextA(dlg, IDC_MLINK_EDIT, "   ");
        // SendMessageA returns only after the dialog has handled the command, so the status can be
        // read straight away.
        SendMessageA(dlg, WM_COMMAND, IDC_MLINK_CONNECT, 0);
        status();
        SetDlgItemTextA(dlg, IDC_MLINK_EDIT, "a b@h");
        SendMessageA(dlg, WM_COMMAND, IDC_MLINK_CONNECT, 0);
        status();
        SetDlgItemTextA(dlg, IDC_MLINK_EDIT, peer.link_text().c_str());
        SendMessageA(dlg, WM_COMMAND, IDC_MLINK_CONNECT, 0);
        status();
        // Connect must be disabled while a link is open.
        seen.push_back(IsWindowEnabled(GetDlgItem(dlg, IDC_MLINK_CONNECT)) ? "connect on" : "connect off");
        SendMessageA(dlg, WM_COMMAND, IDC_MLINK_DISCONNECT, 0);
        status();
        TestDialog_Press(dlg, IDOK);
    });
    DlgMLink_RunDialog(App_Frame());
    ASSERT_TRUE(TestDialog_Handled());
    EXPECT_EQ(seen, (std::vector<std::string>{"The link could not be opened.", "The link could not be opened.",
                                              "Connected.", "connect off", "Not Connected."}));
    char name[256];
    // The link name outlasts the disconnect made in the dialog.
    VML_GetLinkName(name);
    EXPECT_EQ(name, peer.link_text());
    // Lets the peer finish, or kills it, so no process is left behind; its output does not matter
    // here.
    peer.serve();
}

// "-linkmode Listen": velplot3 listens on 127.0.0.1 and the peer joins.
TEST_F(MathLink, ListenMode)
{
    // Derived from the process id to make a clash between test processes unlikely: id 41234 gives
    // port 21234, and the range is 20000 to 39999.
    const int port = 20000 + int(GetCurrentProcessId() % 20000);
    Peer peer;
    ASSERT_TRUE(peer.start({"$putlinkval mathlink_lasterror"}, k_secret, port));
    const std::string text = std::to_string(port) + " -linkmode Listen";
    ASSERT_EQ(VML_OpenLink(text.c_str()), 1) << (g_boxes.empty() ? "" : g_boxes.back());
    EXPECT_EQ(peer.serve(), "string: $VeltrixReady\nend\nstring: No Previous Error.\nsymbol: $VeltrixReady\n");
    char name[256];
    VML_GetLinkName(name);
    // The name kept is the full text given, mode option included, not just the port.
    EXPECT_EQ(name, text);
}

TEST_F(MathLink, PeerWithoutTheSecretIsRefused)
{
    Peer peer;
    ASSERT_TRUE(peer.start({"x = 1"}, "wrong-secret"));
    // 0 means the attempt itself failed; the missing-library test gets -1 instead.
    EXPECT_EQ(VML_OpenLink(peer.link_text().c_str()), 0);
    EXPECT_FALSE(VML_IsOpen());
    // The peer sees only the close: no greeting was sent and its request was never answered.
    EXPECT_EQ(peer.serve(), "closed\n");
    ASSERT_FALSE(g_boxes.empty());
    EXPECT_EQ(g_boxes.back(),
              "Warning!|MathLink Error: 13 -- the other side did not give the session secret\nClosing connection.");

    // No secret at all: the library opens nothing.
    SetEnvironmentVariableA("VELTRIX_LINK_SECRET", nullptr);
    g_boxes.clear();
    // No peer is started for this port; the open is expected to fail for want of a secret.
    EXPECT_EQ(VML_OpenLink("3000"), 0);
    ASSERT_FALSE(g_boxes.empty());
    EXPECT_EQ(g_boxes.back(), "Warning!|MathLink Error: 14 -- no session secret is set");
}

TEST_F(MathLink, MissingLibraryOrCall)
{
    set_library("nosuch.dll");
    EXPECT_EQ(VML_OpenLink("3000"), -1);
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(g_boxes[0], "Warning!|Cannot find or load the MTHLNK32 library.  Please verify that it resides in a "
                          "directory in your path.");
    // Ends the state of the first failed load before another library is named.
    VML_Shutdown();
    g_boxes.clear();
    set_library("mlnoseterr.dll");
    EXPECT_EQ(VML_OpenLink("3000"), -1);
    ASSERT_EQ(g_boxes.size(), 1u);
    // Searched for rather than compared whole, so only the name of the missing routine matters.
    EXPECT_NE(g_boxes[0].find("VML_Initialize: cannot find routine MLSetError."), std::string::npos) << g_boxes[0];
}

TEST_F(MathLink, FaultInsideTheLibraryIsSurvivedAndReloaded)
{
    set_library("mlfault.dll");
    // Each row names the call that faults and the box expected last.
    const struct { const char *call; const char *box; } rows[] = {
        {"MLConnect", "ERROR!|An ACCESS VIOLATION occurred while trying to connect to Mathematica.\nVeltrix will "
                      "abort the attempt."},
        {"MLReady", "ERROR!|An ACCESS VIOLATION occurred while polling the MathLink connection for data.\nThis is "
                    "probably due to the other side closing the link.\nVeltrix will abort the link."},
        {"MLGetString", "ERROR!|An ACCESS VIOLATION occurred during communication via the MathLink "
                        "connection.\nVeltrix will abort the link."},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.call);
        g_boxes.clear();
        // Set before the link is opened, because the MLConnect row faults during the open.
        SetEnvironmentVariableA("MTHLNK32_FAULT", r.call);
        Peer peer;
        ASSERT_TRUE(peer.start({"x = 1"}));
        const int opened = VML_OpenLink(peer.link_text().c_str());
        // Only the MLConnect fault stops the open. The other two rows open normally and fault
        // later, while serve() polls.
        EXPECT_EQ(opened, std::string(r.call) == "MLConnect" ? 0 : 1);
        peer.serve();
        EXPECT_FALSE(VML_IsOpen());
        ASSERT_FALSE(g_boxes.empty());
        EXPECT_EQ(g_boxes.back(), r.box);
    }
    // The library was dropped; the next open loads it again and works.
    SetEnvironmentVariableA("MTHLNK32_FAULT", nullptr);
    Peer peer;
    ASSERT_TRUE(peer.start({"x = 7", "$putlinkval x"}));
    ASSERT_EQ(VML_OpenLink(peer.link_text().c_str()), 1);
    EXPECT_EQ(peer.serve(), "string: $VeltrixReady\nend\nsymbol: $VeltrixReady\nstring: 7\nsymbol: $VeltrixReady\n");
}

}  // namespace
