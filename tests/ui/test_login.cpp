/*
 * Exercises the login window, the login request and the code prompt against a running game world
 * or a web server of the test's own. The Login fixture installs a modal hook on runtime; when
 * runLoginWindow shows its modal window, the hook binds it as a LoginWindow and hands it to the
 * test's player, and the success callback records the sign-in. What was remembered is checked
 * afterwards by reopening AccountStore on storePath and by reading its raw bytes. CodePrompt
 * drives askCodeInDialog through the same hook, through typed input, window activity and the
 * recorded sounds and notifications.
 */
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <httplib.h>
#include <memory>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <QTimer>
#include <QWidget>

#include "forms/code_prompt.h"
#include "forms/code_prompt_layout.h"
#include "forms/login_window.h"
#include "forms/login_window_layout.h"
#include "forms/main_window.h"
#include "forms/open_window.h"
#include "game/login.h"
#include "game/login_protocol.h"
#include "game/lot_protocol.h"
#include "game/services.h"
#include "image/state.h"
#include "tests/support/program_fixture.h"
#include "tests/support/temporary_folder.h"
#include "tests/support/web_server.h"
#include "tests/support/world_fixture.h"
#include "text/encoding.h"
#include "ui/account_store.h"
#include "ui/code_prompt.h"
#include "ui/login_session.h"
#include "ui/store_notice.h"

namespace {

class Login : public ProgramTest {
protected:
    // The world member is constructed before gtest calls SetUp, so its port is already known when
    // requests are pointed at it.
    void SetUp() override {
        ProgramTest::SetUp();
        useServer(world.port);
    }

    // Opens the login window; `player` acts in it while it is open.
    bool runLogin(const std::function<void(LoginWindow&)>& player) {
        // Only the success callback sets this, so closing the window without success makes
        // runLogin return false.
        bool signedIn = false;
        // An ASSERT inside this lambda returns from the lambda only, so a window that fails to
        // bind skips the player but does not stop the test.
        runtime.setModalHook([&](Window& window) {
            std::optional<LoginWindow> login = bindLoginWindow(window);
            ASSERT_TRUE(login);
            player(*login);
        });
        runLoginWindow(storePath, [&] { signedIn = true; });
        return signedIn;
    }

    // The click submits whatever the fields hold at that moment, so all three are set first.
    static void typeAndPress(LoginWindow& login, const std::string& account,
                             const std::string& password, const std::string& code) {
        login.组合框Voxa账号.setText(account);
        login.编辑框Voxa密码.setText(password);
        login.编辑框验证码.setText(code);
        login.登陆按钮.click();
    }

    // Returns an empty string when the file does not exist, so a search for the password then
    // finds nothing as well.
    std::string storeBytes() const {
        std::ifstream in(storePath, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }

    // Members are initialised in declaration order, and storePath is built from folder, so folder
    // must stay declared before it.
    RunningWorld world;
    TemporaryFolder folder{"login"};
    std::string storePath = folder.file("use.edb");
};

// The picture is cleared before the press, so an image afterwards proves that a new one was
// loaded; the account is still kept as loginAccount although nothing is written to the store.
TEST_F(Login, FailureTellsThePlayerEmptiesTheCodeAndShowsANewPicture) {
    bool signedIn = runLogin([](LoginWindow& login) {
        EXPECT_TRUE(login.画板验证码.hasImage()) << "a picture when the window opens";
        login.画板验证码.clearImage();
        typeAndPress(login, "100001", "wrong", "ABCD");
        EXPECT_TRUE(login.window.isOpen());
        EXPECT_EQ(login.编辑框验证码.text(), "");
        EXPECT_EQ(login.组合框Voxa账号.text(), "100001");
        EXPECT_EQ(login.编辑框Voxa密码.text(), "wrong");
        EXPECT_TRUE(login.画板验证码.hasImage());
    });
    EXPECT_FALSE(signedIn);
    ASSERT_EQ(runtime.messageBoxes().size(), 1u);
    EXPECT_EQ(runtime.messageBoxes()[0].text, utf8ToLocal("登陆失败，请检查是否输入正确！"));
    EXPECT_EQ(runtime.messageBoxes()[0].title, utf8ToLocal("提示"));
    EXPECT_EQ(programState().loginAccount, "100001");
    EXPECT_FALSE(std::filesystem::exists(storePath));
}

TEST_F(Login, SuccessRemembersTheAccountOnceAndNeverItsPassword) {
    // Signing in twice with the same account must still leave a single stored row, and the code is
    // accepted in lower case.
    for (int attempt = 0; attempt < 2; ++attempt) {
        bool signedIn = runLogin([](LoginWindow& login) {
            typeAndPress(login, "100001", "secret", "abcd"); // the code in lower case
            EXPECT_FALSE(login.window.isOpen());
            EXPECT_EQ(login.组合框Voxa账号.text(), "");
            EXPECT_EQ(login.编辑框Voxa密码.text(), "");
            EXPECT_EQ(login.编辑框验证码.text(), "");
        });
        EXPECT_TRUE(signedIn) << "attempt " << attempt;
    }
    EXPECT_TRUE(runtime.messageBoxes().empty());
    // Only a 32-character login hash is kept in the program state; the store's bytes and its 0600
    // mode are checked below.
    EXPECT_EQ(programState().passwordHash.size(), 32u);

    AccountStore store;
    ASSERT_TRUE(store.open(storePath));
    ASSERT_EQ(store.list().size(), 1u);
    EXPECT_EQ(store.list()[0].id, "100001");
    EXPECT_EQ(storeBytes().find("secret"), std::string::npos);
    struct stat st;
    ASSERT_EQ(::stat(storePath.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(Login, AnAccountTheStoreDoesNotTakeIsToldAfterTheLogin) {
    // The notice is program-wide, so it is cleared before and after the test to keep other tests
    // from seeing it.
    forgetUnsavedNotice();
    // A folder that does not exist cannot hold the store, yet the login itself still succeeds.
    storePath = folder.file("missing/use.edb");
    EXPECT_TRUE(
        runLogin([](LoginWindow& login) { typeAndPress(login, "100001", "secret", "ABCD"); }));
    EXPECT_EQ(localToUtf8(unsavedNotice()), "设置未能保存：无法打开文件");
    forgetUnsavedNotice();
}

// The account is kept without the blanks typed around it: the own lot, its
// title and the cars all follow from it.
TEST_F(Login, SignedInPlayerSeesTheOwnLotAndCars) {
    // The main window must be open for showSignedInPlayer to fill its labels and lists; each
    // list's four rows come from the running world.
    std::unique_ptr<OpenWindow<MainWindow>> owner = OpenWindow<MainWindow>::open();
    ASSERT_TRUE(owner);
    MainWindow& main = owner->form();
    runtime.setModalHook([&](Window& window) {
        std::optional<LoginWindow> login = bindLoginWindow(window);
        ASSERT_TRUE(login);
        typeAndPress(*login, " 100001 ", "secret", "ABCD");
    });
    runLoginWindow(storePath, [&] { showSignedInPlayer(main); });

    EXPECT_EQ(programState().loginAccount, "100001");
    EXPECT_EQ(main.透明标签_我的停车场.text(), utf8ToLocal("我的停车场："));
    EXPECT_EQ(main.透明标签_Voxa号码.text(), "100001");
    EXPECT_EQ(main.超级列表框_我的车场.rowCount(), 4);
    EXPECT_EQ(main.超级列表框_我的汽车.rowCount(), 4);
    EXPECT_NE(main.超级列表框_我的汽车.cellText(0, kMyCarModel), "") << "named from the catalogue";
}

// The first login stores the account, so the second finds exactly one list item to choose.
TEST_F(Login, RememberedAccountSignsInWithItsStoredDigest) {
    ASSERT_TRUE(
        runLogin([](LoginWindow& login) { typeAndPress(login, "100001", "secret", "ABCD"); }));

    // Chosen from the list: the field shows a placeholder and the digest signs in.
    EXPECT_TRUE(runLogin([](LoginWindow& login) {
        ASSERT_EQ(login.组合框Voxa账号.itemCount(), 1);
        EXPECT_EQ(login.组合框Voxa账号.itemValue(0), 1);
        login.组合框Voxa账号.choose(0);
        EXPECT_NE(login.编辑框Voxa密码.text(), "");
        EXPECT_EQ(login.编辑框Voxa密码.text().find("secret"), std::string::npos);
        login.编辑框验证码.setText("ABCD");
        login.登陆按钮.click();
    }));

    // A password typed over the placeholder is the one that counts.
    EXPECT_FALSE(runLogin([](LoginWindow& login) {
        login.组合框Voxa账号.choose(0);
        login.编辑框Voxa密码.setText("wrong");
        login.编辑框验证码.setText("ABCD");
        login.登陆按钮.click();
    }));
}

// The store is seeded directly, without a login, holding a digest for 100001 only.
TEST_F(Login, RememberedDigestServesOnlyItsOwnAccountAndIsNeverReplaced) {
    {
        AccountStore store;
        ASSERT_TRUE(store.open(storePath));
        store.append("100001", passwordDigest("secret"));
    }
    // Account 100002 has the same password: a digest that followed the
    // placeholder instead of its account would sign it in.
    EXPECT_FALSE(runLogin([](LoginWindow& login) {
        // Choosing fills the placeholder; overwriting the account must then drop the digest rather
        // than send it for 100002.
        login.组合框Voxa账号.choose(0);
        login.组合框Voxa账号.setText("100002");
        login.编辑框验证码.setText("ABCD");
        login.登陆按钮.click();
    }));
    // Typing after the placeholder keeps only what was typed.
    runLogin([](LoginWindow& login) {
        login.组合框Voxa账号.choose(0);
        login.编辑框Voxa密码.setText(login.编辑框Voxa密码.text() + "x");
        EXPECT_EQ(login.编辑框Voxa密码.text(), "x");
    });

    // A successful login with a stored account leaves its stored digest alone.
    {
        AccountStore store;
        ASSERT_TRUE(store.open(storePath));
        // The stored digest is made to differ from the password that signs in, so a replaced
        // digest would be visible afterwards.
        store.clear();
        store.append("100001", passwordDigest("old"));
    }
    EXPECT_TRUE(
        runLogin([](LoginWindow& login) { typeAndPress(login, "100001", "secret", "ABCD"); }));
    AccountStore store;
    ASSERT_TRUE(store.open(storePath));
    EXPECT_EQ(store.findPass("100001"), passwordDigest("old"));
    EXPECT_EQ(store.list().size(), 1u);
}

TEST_F(Login, ClearingForgetsEveryAccount) {
    ASSERT_TRUE(
        runLogin([](LoginWindow& login) { typeAndPress(login, "100001", "secret", "ABCD"); }));
    // The button is pressed in a window with nothing typed; the store must end up empty.
    runLogin([](LoginWindow& login) { login.按钮10.click(); });
    AccountStore store;
    ASSERT_TRUE(store.open(storePath));
    EXPECT_TRUE(store.list().empty());
}

// A code that is four bytes long, whether four letters or two double-byte characters, survives a
// click on the picture; anything shorter is emptied, and only then is a new picture loaded.
TEST_F(Login, PictureClickKeepsAFullCodeAndReplacesAnyOther) {
    struct Case {
        const char* typed;
        const char* after;
    } cases[] = {{"ABCD", "ABCD"}, {"ABC", ""}, {"", ""}, {"\xD6\xD0\xCE\xC4", "\xD6\xD0\xCE\xC4"}};
    for (const Case& c : cases) {
        runLogin([&](LoginWindow& login) {
            login.编辑框验证码.setText(c.typed);
            login.画板验证码.clearImage();
            login.画板验证码.emitEvent(kEventMousePress);
            EXPECT_EQ(login.编辑框验证码.text(), c.after) << c.typed;
            EXPECT_EQ(login.画板验证码.hasImage(), std::string(c.after).empty()) << c.typed;
        });
    }
}

// The login request against a login server of each test's own.
using LoginRequest = ProgramTest;

// What the login server receives, byte for byte.
TEST_F(LoginRequest, SendsTrimmedTypedValuesSafelyAndTheCodeAsTyped) {
    // The server answers "no", so the login fails and only the request's bytes are examined.
    WebServer web;
    std::string body;
    web.server().Post(kLoginPath,
                      [&](const httplib::Request& request, httplib::Response& response) {
                          body = request.body;
                          response.set_content("no", "text/html");
                      });
    Window window(loginWindowLayout());
    std::optional<LoginWindow> login = bindLoginWindow(window);
    ASSERT_TRUE(login);
    useServer(web.start());
    // The blanks must be trimmed and the "&" and "=" escaped, so the account cannot add a field of
    // its own to the body.
    login->组合框Voxa账号.setText(" 10&u=2 ");
    login->编辑框Voxa密码.setText(" secret ");
    login->编辑框验证码.setText("ab1c");
    LoginResult result = submitLogin(*login, std::nullopt);

    EXPECT_FALSE(result.success);
    EXPECT_EQ(programState().loginAccount, "10&u=2") << "kept trimmed, as later queries use it";
    // The hash is built from the digest and the upper-cased code "AB1C", while verifycode carries
    // "ab1c" exactly as typed.
    EXPECT_EQ(programState().passwordHash, loginHashFromDigest(passwordDigest("secret"), "AB1C"));
    EXPECT_NE(body.find("&u=10%26u%3D2&p=" + programState().passwordHash + "&verifycode=ab1c&"),
              std::string::npos)
        << body;
    EXPECT_EQ(body.find("secret"), std::string::npos);
}

// The window stays live while the login request waits; a second press then
// sends nothing more.
TEST_F(LoginRequest, SecondPressDuringARequestIsIgnored) {
    TemporaryFolder folder{"second-press"};

    WebServer web;
    std::atomic<int> requests = 0;
    // The 300 ms reply keeps the request open long enough for the timed second click to land
    // during it.
    web.server().Post(kLoginPath, [&](const httplib::Request&, httplib::Response& response) {
        ++requests;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        response.set_content(utf8ToLocal("登陆成功"), "text/html");
    });
    useServer(web.start());

    int signedIn = 0;
    runtime.setModalHook([&](Window& window) {
        std::optional<LoginWindow> login = bindLoginWindow(window);
        ASSERT_TRUE(login);
        // This fires 50 ms after the first click, while the request is still waiting, which needs
        // the event loop to keep running during the request.
        QTimer::singleShot(50, [button = &login->登陆按钮] { button->click(); });
        login->组合框Voxa账号.setText("100001");
        login->编辑框Voxa密码.setText("secret");
        login->编辑框验证码.setText("ABCD");
        login->登陆按钮.click();
    });
    runLoginWindow(folder.file("use.edb"), [&] { ++signedIn; });

    // One request and one sign-in show that the second press sent nothing and that the first still
    // completed.
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(signedIn, 1);
    EXPECT_TRUE(runtime.messageBoxes().empty());
}

class CodePrompt : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        useServer(world.port);
    }

    RunningWorld world;
};

TEST_F(CodePrompt, ClosesOnceFourBytesAreTyped) {
    struct Case {
        std::vector<std::string> typing;
        bool closes;
    } cases[] = {
        {{"A", "AB", "AB1", "AB1c"}, true},
        {{utf8ToLocal("验"), utf8ToLocal("验证")}, true}, // two double-byte characters are 4 bytes
        {{"ABC"}, false},
    };
    for (const Case& c : cases) {
        // Set anew for each case, so a dialog left without a code can be seen not to return this
        // value instead.
        programState().lastActionCode = "-31020";
        bool openAfterTyping = false;
        runtime.setModalHook([&](Window& window) {
            std::optional<CodePromptDialog> dialog = bindCodePromptDialog(window);
            ASSERT_TRUE(dialog);
            EXPECT_TRUE(dialog->画板验证码.hasImage());
            // The close box does not end the dialog.
            window.widget()->close();
            EXPECT_TRUE(window.isOpen());
            for (const std::string& text : c.typing)
                dialog->编辑框1.setText(text);
            // Read after the last typed text: a closed dialog means that the text reached four
            // bytes.
            openAfterTyping = window.isOpen();
        });
        std::string code = askCodeInDialog({});
        EXPECT_EQ(openAfterTyping, !c.closes) << c.typing.back();
        // A dialog left without a code gives none, rather than the game's
        // request code sent back as if it had been typed.
        EXPECT_EQ(code, c.closes ? c.typing.back() : std::string());
    }
}

TEST_F(CodePrompt, ANotificationCallsThePlayerOnlyWhenNoWindowIsActive) {
    // Only the inactive round may raise a notification, so exactly one is expected across both
    // rounds.
    for (bool active : {true, false}) {
        runtime.setWindowActive(active);
        runtime.typeIntoModal("编辑框1", "ABCD");
        EXPECT_EQ(askCodeInDialog({}, utf8ToLocal("停车")), "ABCD");
    }
    ASSERT_EQ(runtime.notifications().size(), 1u);
    EXPECT_EQ(localToUtf8(runtime.notifications()[0]), "Voxa停车位辅助器|“停车”需要输入验证码。");
}

TEST_F(CodePrompt, SoundsOnlyWhenAskedAndStopsWithTheCode) {
    struct Case {
        CodePromptSound sound;
        size_t sounds;
        bool loop;
    } cases[] = {{{false, true}, 0, false}, {{true, false}, 1, false}, {{true, true}, 1, true}};
    for (const Case& c : cases) {
        const size_t before = runtime.sounds().size();
        runtime.typeIntoModal("编辑框1", "ABCD");
        askCodeInDialog(c.sound);
        ASSERT_EQ(runtime.sounds().size() - before, c.sounds);
        if (c.sounds) {
            EXPECT_EQ(runtime.sounds().back().path, promptSoundPath());
            EXPECT_EQ(runtime.sounds().back().loop, c.loop);
        }
        // Whatever was played has stopped once the code is returned.
        EXPECT_FALSE(runtime.soundPlaying());
    }
    EXPECT_TRUE(promptSoundPath().ends_with("/sound/01.wav"));
}

} // namespace
