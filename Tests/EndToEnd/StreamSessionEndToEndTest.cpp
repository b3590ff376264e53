// The game executable in a stream session against our signalling server, both on
// loopback, with real player sockets. Time limits here are safety nets for a hung
// process, not measurements.
#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
    namespace asio = boost::asio;
    namespace beast = boost::beast;
    namespace websocket = beast::websocket;
    using tcp = asio::ip::tcp;
    using namespace std::chrono_literals;

    // Applies to each wait separately, not to a test as a whole.
    constexpr auto Patience = 30s;

    // A child process; killed if still running when the object goes.
    class FProcess
    {
    public:
        // Starts Args[0], which must be a path, since execv does not search PATH. The child's
        // output goes either into a pipe that WaitForOutput reads or into the file OutputPath,
        // which is emptied first. If the pipe cannot be made, nothing is started and Pid stays -1.
        FProcess(const std::vector<std::string>& Args, const std::string& OutputPath, bool bPipeOutput)
        {
            int Pipe[2] = {-1, -1};
            if (bPipeOutput && pipe(Pipe) != 0)
            {
                return;
            }
            Pid = fork();
            if (Pid == 0)
            {
                // From here to _exit only the child runs. The file is opened before the change of
                // directory, so a relative path still counts from the parent's directory.
                const int Out = bPipeOutput ? Pipe[1] : open(OutputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
                dup2(Out, STDOUT_FILENO);
                dup2(Out, STDERR_FILENO);
                if (chdir(VIMBEL_SOURCE_DIR) != 0)
                {
                    // _exit skips the exit handlers and stream buffers copied from the test
                    // process, which exit would run and flush a second time.
                    _exit(126);
                }
                std::vector<char*> Argv;
                for (const std::string& Arg : Args)
                {
                    Argv.push_back(const_cast<char*>(Arg.c_str()));
                }
                Argv.push_back(nullptr);
                execv(Argv[0], Argv.data());
                _exit(127);
            }
            if (bPipeOutput)
            {
                // The parent must give up its copy of the write end: as long as one is open, read
                // never reports the end of the child's output.
                close(Pipe[1]);
                ReadFd = Pipe[0];
            }
        }
        ~FProcess()
        {
            // A child that Wait has already reaped must not be signalled, since its process id may
            // belong to another process by now.
            if (Pid > 0 && !bExited)
            {
                kill(Pid, SIGKILL);
                waitpid(Pid, nullptr, 0);
            }
            if (ReadFd >= 0)
            {
                close(ReadFd);
            }
        }

        // Reads the child's output until Text shows up; false when it never does.
        bool WaitForOutput(const std::string& Text, std::string* OutLine = nullptr)
        {
            const auto Deadline = std::chrono::steady_clock::now() + Patience;
            while (std::chrono::steady_clock::now() < Deadline)
            {
                // The search starts behind the previous match, so two calls with the same text
                // need two occurrences of it.
                const size_t Found = Output.find(Text, Scanned);
                if (Found != std::string::npos)
                {
                    const size_t LineStart = Output.rfind('\n', Found);
                    const size_t LineEnd = Output.find('\n', Found);
                    if (OutLine)
                    {
                        const size_t Start = LineStart == std::string::npos ? 0 : LineStart + 1;
                        *OutLine = Output.substr(Start, LineEnd == std::string::npos ? std::string::npos : LineEnd - Start);
                    }
                    Scanned = Found + Text.size();
                    return true;
                }
                // The 100 ms limit brings a silent child back to the deadline check. Without a
                // pipe ReadFd is -1, which poll ignores, so the call just runs out its time and
                // returns false.
                pollfd Poll{ReadFd, POLLIN, 0};
                if (poll(&Poll, 1, 100) > 0)
                {
                    char Chunk[4096];
                    const ssize_t Got = read(ReadFd, Chunk, sizeof(Chunk));
                    // Zero means that the child's side of the pipe is closed: no more output can
                    // come, so waiting on is pointless.
                    if (Got <= 0)
                    {
                        return false;
                    }
                    Output.append(Chunk, static_cast<size_t>(Got));
                }
            }
            return false;
        }

        // The exit status, or -1 when the process was still running at the deadline.
        int Wait()
        {
            const auto Deadline = std::chrono::steady_clock::now() + Patience;
            while (std::chrono::steady_clock::now() < Deadline)
            {
                int Status = 0;
                // With WNOHANG waitpid returns 0 while the child is still running, which leads to
                // the next sleep.
                if (waitpid(Pid, &Status, WNOHANG) == Pid)
                {
                    bExited = true;
                    // A death by signal is told apart from a normal exit as shells do it: SIGKILL,
                    // number 9, gives 137. The tests' comparison with 0 thus fails for a crash
                    // too.
                    return WIFEXITED(Status) ? WEXITSTATUS(Status) : 128 + WTERMSIG(Status);
                }
                std::this_thread::sleep_for(20ms);
            }
            return -1;
        }

        void Signal(int Number) const { kill(Pid, Number); }
        bool IsStarted() const { return Pid > 0; }

    private:
        pid_t Pid = -1;
        int ReadFd = -1;
        bool bExited = false;
        std::string Output;
        // Offset in Output just behind the last match.
        size_t Scanned = 0;
    };

    // A browser player as far as signalling goes: a WebSocket on /player.
    class FPlayerSocket
    {
    public:
        // Connects and shakes hands synchronously; a failure throws, which gtest reports as a
        // failure of the test.
        explicit FPlayerSocket(const std::string& Port) : Stream(Context)
        {
            tcp::resolver Resolver(Context);
            asio::connect(beast::get_lowest_layer(Stream), Resolver.resolve("127.0.0.1", Port));
            Stream.handshake("127.0.0.1:" + Port, "/player");
        }
        void Close() { Stream.close(websocket::close_code::normal); }

    private:
        // Declared before Stream, which is built on it and must be destroyed first.
        asio::io_context Context;
        websocket::stream<tcp::socket> Stream;
    };

    // A file that does not exist yet reads as an empty string, so polling may start before the
    // game has created its log.
    std::string ReadFile(const std::filesystem::path& Path)
    {
        std::ifstream File(Path);
        std::stringstream Text;
        Text << File.rdbuf();
        return Text.str();
    }

    // Gives each test its own server and scratch directory. SetUp starts the server and learns its
    // port; the test then calls StartGame with its own switches, since delays and scripts differ.
    class StreamSessionEndToEndTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // Process id and test name keep test runs at the same time out of each other's files.
            Scratch = std::filesystem::temp_directory_path() /
                      ("vimbel-stream-e2e-" + std::to_string(getpid()) + "-" +
                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
            std::filesystem::create_directories(Scratch);
            // A skip here also skips the test body, but TearDown still runs and removes the
            // directory.
            if (!std::filesystem::exists(VIMBEL_GAME_EXECUTABLE))
            {
                GTEST_SKIP() << "the game executable is not built: " << VIMBEL_GAME_EXECUTABLE;
            }
            // Port 0 lets the system choose a free port, so parallel runs do not collide; the
            // server's output, read through the pipe, tells which one it got.
            Server = std::make_unique<FProcess>(
                std::vector<std::string>{VIMBEL_SIGNALLING_SERVER, "--port", "0"}, std::string(), true);
            std::string Line;
            ASSERT_TRUE(Server->WaitForOutput("listening on 127.0.0.1:", &Line)) << "the server did not start";
            Port = Line.substr(Line.rfind(':') + 1);
        }

        // Returns once the server has seen the game connect, so a player socket opened afterwards
        // finds a streamer. With the fixed time step each frame advances the game by 1/60 s
        // however short it really was; delays given in game time therefore pass faster than the
        // sleeps in the tests suggest.
        void StartGame(const std::vector<std::string>& Extra)
        {
            std::vector<std::string> Args = {VIMBEL_GAME_EXECUTABLE, "-nullrhi", "-UseFixedTimeStep", "-FPS=60",
                "-PixelStreamingConnectionURL=ws://127.0.0.1:" + Port, "-ProjectDir=" VIMBEL_SOURCE_DIR "/",
                "-DumpState=" + (Scratch / "state.json").string(), "-ExitAfter=1000000"};
            Args.insert(Args.end(), Extra.begin(), Extra.end());
            Game = std::make_unique<FProcess>(Args, (Scratch / "game.log").string(), false);
            ASSERT_TRUE(Server->WaitForOutput("streamer connected")) << "the game never reached the server";
        }

        // Reads the whole log again on each try, so unlike WaitForOutput it also finds text
        // written before the call.
        bool WaitForGameLog(const std::string& Text) const
        {
            const auto Deadline = std::chrono::steady_clock::now() + Patience;
            while (std::chrono::steady_clock::now() < Deadline)
            {
                if (GameLog().find(Text) != std::string::npos)
                {
                    return true;
                }
                std::this_thread::sleep_for(20ms);
            }
            return false;
        }

        void TearDown() override
        {
            // The destructors kill whatever is still running, so neither process can write into
            // the scratch directory while it is being removed.
            Game.reset();
            Server.reset();
            // After a failure the game's log and state dump are kept for inspection. The error
            // code overload keeps a failed removal from throwing.
            if (!HasFailure())
            {
                std::error_code Ignored;
                std::filesystem::remove_all(Scratch, Ignored);
            }
        }

        std::string State() const { return ReadFile(Scratch / "state.json"); }
        std::string GameLog() const { return ReadFile(Scratch / "game.log"); }

        std::filesystem::path Scratch;
        std::unique_ptr<FProcess> Server;
        std::unique_ptr<FProcess> Game;
        std::string Port;
    };
}

TEST_F(StreamSessionEndToEndTest, PeerJoiningAPlayedMatchResetsItAndLeavingEndsTheProcess)
{
    // The player moves at once; the script has played itself out long before the peer comes.
    std::ofstream(Scratch / "play.txt") << "0.5 key W down\n1.0 key W up\n";
    // The temporary stream above has closed its file by now, so the game finds the complete
    // script.
    StartGame({"-InputScript=" + (Scratch / "play.txt").string(), "-VimbelStreamResetDelay=0.5",
        "-VimbelStreamExitDelay=1"});

    // The plug-in connects before the level loads: the peer must come once the player moved.
    ASSERT_TRUE(WaitForGameLog("Loaded map")) << GameLog();
    // Gives the game time to reach the key press at 0.5. A peer that joined before it would find
    // an unplayed level, and HandleNewConnection would arm no reset.
    std::this_thread::sleep_for(300ms);
    FPlayerSocket Player(Port);
    ASSERT_TRUE(Server->WaitForOutput("player-1 connected"));
    // The reset and the reload take game time, which runs far ahead of the clock here.
    std::this_thread::sleep_for(500ms);
    // Must come after the reset has fired: HandleAllConnectionsClosed clears a pending ResetTimer,
    // and the dump would then show a single level load.
    Player.Close();

    ASSERT_EQ(Game->Wait(), 0) << "the game ends on its own\n" << GameLog();
    // Read only after the process has ended, when the dump is final.
    const std::string Dump = State();
    EXPECT_NE(Dump.find("\"endReason\": \"ExitRequested\""), std::string::npos) << Dump.substr(0, 400);
    EXPECT_NE(Dump.find("UVimbelStreamSessionSubsystem"), std::string::npos) << "the host asked for the exit";
    EXPECT_NE(Dump.find("\"levelLoads\": 2"), std::string::npos) << "the joining peer reset the played level once\n"
                                                                 << Dump.substr(0, 400);
}

// Here the player never closes its socket; the server goes away instead, and the game itself has
// to treat the peer as gone. No script plays the level, so the exit takes the path through the
// exit timer.
TEST_F(StreamSessionEndToEndTest, LosingTheServerClosesItsPeers)
{
    StartGame({"-VimbelStreamExitDelay=0.5"});
    FPlayerSocket Player(Port);
    ASSERT_TRUE(Server->WaitForOutput("player-1 connected"));
    // The server's line proves only that the server knows the player; the pause lets the news
    // reach the game before the server stops.
    std::this_thread::sleep_for(300ms);
    Server->Signal(SIGTERM);
    EXPECT_EQ(Server->Wait(), 0) << "the server shuts down cleanly";

    ASSERT_EQ(Game->Wait(), 0) << "the peers of a lost server count as closed\n" << GameLog();
    const std::string Log = GameLog();
    EXPECT_NE(Log.find("counts as closed"), std::string::npos) << Log;
    EXPECT_NE(State().find("\"levelLoads\": 1"), std::string::npos) << "an unplayed level is not reset";
}

TEST_F(StreamSessionEndToEndTest, BadPeerIdsFromTheScriptAreRefused)
{
    // Both joins fall at 0.1 and only ok-1 leaves, at 0.2. Had the bad id been admitted, one peer
    // would remain after that, the session would not count as empty, and the wait below would not
    // see the game end with 0.
    std::ofstream(Scratch / "peers.txt") << "0.1 peer join ok-1\n0.1 peer join bad;id\n0.2 peer leave ok-1\n";
    StartGame({"-InputScript=" + (Scratch / "peers.txt").string(), "-VimbelStreamExitDelay=0.5"});
    ASSERT_EQ(Game->Wait(), 0) << "a scripted peer leaving ends the session\n" << GameLog();
    const std::string Log = GameLog();
    EXPECT_NE(Log.find("Peer ok-1 connected"), std::string::npos) << Log;
    EXPECT_NE(Log.find("\"bad;id\" ignored"), std::string::npos) << "the bad id is logged and dropped\n" << Log;
}
