/*
 * Turns the program's arguments into an AssistantCommandLine with Qt's command-line parser. A
 * quick scan answers --help and --version before anything is parsed. Then the parser checks option
 * names and values, and each value is validated in turn: server addresses through serviceBaseUrl,
 * --scan-parallel through scanParallelValue, and the numeric limits through wholeNumberOption. The
 * headless options are checked last, since they depend on --screenshot. The help text comes from a
 * fresh Options, so it lists exactly the options the parser accepts.
 */
#include "ui/command_line.h"

#include <array>

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>

namespace {

constexpr const char* kProgramName = "voxa-assistant";

// Arguments arrive through QString::fromLocal8Bit, so values go back out in the same local
// encoding.
std::string toLocal8Bit(const QString& text) {
    return text.toLocal8Bit().toStdString();
}

// The parser with the assistant's options, each described for --help.
class Options {
public:
    Options() {
        parser.setApplicationDescription(
            QStringLiteral("Plays the web parking game for its player."));
        // A single dash before a word is read as a long option, so "-server URL" works like
        // "--server URL".
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        // The body runs only after every option member below is constructed, even though the
        // parser is declared first. The options appear in --help in the order they are added.
        parser.addOption(help);
        parser.addOption(version);
        for (const QCommandLineOption& option : servers)
            parser.addOption(option);
        parser.addOption(scanParallel);
        parser.addOption(screenshot);
        parser.addOption(headless);
        parser.addOption(account);
        parser.addOption(passwordStdin);
        parser.addOption(minuteMs);
        parser.addOption(runMinutes);
    }

    QCommandLineParser parser;
    // The pre-scan matches these names through names(), so "-h", "--help", "-v" and "--version"
    // are answered before any parsing.
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                            QStringLiteral("Displays this help.")};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                               QStringLiteral("Displays version information.")};
    // In the order of ServerChoices::kNames.
    std::array<QCommandLineOption, ServerChoices::kNames.size()> servers = {
        QCommandLineOption(QStringLiteral("server"),
                           QStringLiteral("The login, game, image and catalogue services at "
                                          "one address."),
                           QStringLiteral("URL")),
        QCommandLineOption(QStringLiteral("login-server"), QStringLiteral("The login service."),
                           QStringLiteral("URL")),
        QCommandLineOption(QStringLiteral("game-server"), QStringLiteral("The game service."),
                           QStringLiteral("URL")),
        QCommandLineOption(QStringLiteral("image-server"), QStringLiteral("The image service."),
                           QStringLiteral("URL")),
        QCommandLineOption(QStringLiteral("catalogue-server"),
                           QStringLiteral("The car catalogue service."), QStringLiteral("URL")),
    };
    QCommandLineOption scanParallel{
        QStringLiteral("scan-parallel"),
        QStringLiteral("How many friends' pages the scan and the friend list's details read at "
                       "once, 1 to 32 (default 4)."),
        QStringLiteral("N")};
    QCommandLineOption screenshot{QStringLiteral("screenshot"),
                                  QStringLiteral("Saves a picture of every window in DIR and "
                                                 "exits."),
                                  QStringLiteral("DIR")};
    QCommandLineOption headless{QStringLiteral("headless"),
                                QStringLiteral("Runs without a window as the account of --account: "
                                               "codes are asked on the terminal, each command's "
                                               "outcome is printed.")};
    QCommandLineOption account{QStringLiteral("account"),
                               QStringLiteral("The account that --headless signs in with; its "
                                              "password's digest remembered in the account store "
                                              "(use.edb) from an earlier login."),
                               QStringLiteral("N")};
    QCommandLineOption passwordStdin{
        QStringLiteral("password-stdin"),
        QStringLiteral("With --headless: the password is the first line of standard input (not "
                       "shown while it is typed on a terminal). After the login its digest, "
                       "which signs in like the password, is remembered in the account store "
                       "(use.edb), readable by its owner only.")};
    QCommandLineOption minuteMs{
        QStringLiteral("minute-ms"),
        QStringLiteral("Trial runs: a minute of the assistant's clock (the timers, the working "
                       "hours, the records' times) lasts N real milliseconds, 20 to 60000 "
                       "(default 60000); against voxa-world --speed 60000/N a day of play "
                       "takes 1440*N ms."),
        QStringLiteral("N")};
    QCommandLineOption runMinutes{
        QStringLiteral("run-minutes"),
        QStringLiteral("Trial runs with --headless: end the run (status 0) after N minutes of "
                       "the assistant's clock, printing what it did on standard error."),
        QStringLiteral("N")};
};

// A whole number from `low` to `high` as an option's value; nothing, with a
// message, otherwise.
std::optional<int64_t> wholeNumberOption(const QString& text, int64_t low, int64_t high,
                                         const char* option, std::string& error) {
    bool ok = false;
    // toLongLong fails on anything but an integer, such as "abc" or "2.5". The bounds are
    // inclusive: "--minute-ms 20" passes, while "19" gives "--minute-ms takes a whole number from
    // 20 to 60000".
    const qlonglong value = text.toLongLong(&ok);
    if (!ok || value < low || value > high) {
        error = std::string(option) + " takes a whole number from " + std::to_string(low) +
                " to " + std::to_string(high);
        return std::nullopt;
    }
    return value;
}

// The headless options: --account and --password-stdin only with --headless,
// which needs an account of digits.
bool readHeadless(const Options& options, AssistantCommandLine& line, std::string& error) {
    const QCommandLineParser& parser = options.parser;
    line.headless = parser.isSet(options.headless);
    line.passwordStdin = parser.isSet(options.passwordStdin);
    if (parser.isSet(options.account))
        line.account = toLocal8Bit(parser.value(options.account));
    // This is read before the --headless check, so an out-of-range --run-minutes is reported as
    // such even without --headless. The upper limit is 2^40 minutes.
    if (parser.isSet(options.runMinutes)) {
        const std::optional<int64_t> minutes = wholeNumberOption(
            parser.value(options.runMinutes), 1, int64_t{1} << 40, "--run-minutes", error);
        if (!minutes)
            return false;
        line.runMinutes = *minutes;
    }
    if (!line.headless) {
        if (parser.isSet(options.account) || line.passwordStdin || line.runMinutes)
            error = "--account, --password-stdin and --run-minutes go with --headless";
        return error.empty();
    }
    // The account must be digits only and not empty: "12345" passes, while "12a45" or a missing
    // --account fails.
    if (line.account.empty() || line.account.find_first_not_of("0123456789") != std::string::npos) {
        error = "--headless needs --account with the account's number";
        return false;
    }
    if (!line.screenshotDirectory.empty()) {
        error = "--headless and --screenshot exclude each other";
        return false;
    }
    return true;
}

} // namespace

std::optional<AssistantCommandLine> parseAssistantCommandLine(const std::vector<std::string>& args,
                                                              std::string& error) {
    Options options;
    QStringList list;
    for (const std::string& arg : args)
        list << QString::fromLocal8Bit(arg.data(), static_cast<qsizetype>(arg.size()));
    // The parser takes the first item as the program's name and skips it, so an empty list is
    // given one.
    if (list.isEmpty())
        list << QString::fromLatin1(kProgramName);
    AssistantCommandLine line;
    // An option's value never swallows --help or --version: "--screenshot
    // --help" asks for the help, not for pictures in a folder called "--help".
    for (qsizetype i = 1; i < list.size() && list[i] != u"--"; ++i) {
        if (!list[i].startsWith(u'-'))
            continue;
        // "--help" and "-help" both become "help", and "-h" becomes "h". A value glued on with "="
        // does not match, so "--help=x" is left to the parser.
        const QString name = list[i].mid(list[i].startsWith(u"--") ? 2 : 1);
        line.help = line.help || options.help.names().contains(name);
        line.version = line.version || options.version.names().contains(name);
    }
    // The pre-scan's answer stands alone: nothing else on the line is checked, so "--help --bogus"
    // prints the help.
    if (line.help || line.version)
        return line;

    QCommandLineParser& parser = options.parser;
    // parse fails on an unknown option or a missing value, and its message names the offending
    // argument.
    if (!parser.parse(list)) {
        error = toLocal8Bit(parser.errorText()) + " (see --help)";
        return std::nullopt;
    }
    // Only the first stray argument is named, as in "unexpected argument foo (see --help)".
    if (!parser.positionalArguments().isEmpty()) {
        error = "unexpected argument " + toLocal8Bit(parser.positionalArguments().constFirst()) +
                " (see --help)";
        return std::nullopt;
    }

    // options.servers[k] and ServerChoices::kNames[k] must stay in step, because the index chooses
    // the name the address is stored under.
    for (size_t k = 0; k < options.servers.size(); ++k) {
        if (!parser.isSet(options.servers[k]))
            continue;
        const std::string_view name = ServerChoices::kNames[k];
        std::optional<std::string> url =
            serviceBaseUrl(toLocal8Bit(parser.value(options.servers[k])), error);
        if (!url) {
            // serviceBaseUrl's own message is kept, prefixed with "--" and the service's name from
            // kNames.
            error = "--" + std::string(name) + ": " + error;
            return std::nullopt;
        }
        line.servers.choose(name, std::move(*url));
    }
    if (parser.isSet(options.scanParallel)) {
        line.scanParallel =
            scanParallelValue(toLocal8Bit(parser.value(options.scanParallel)), error);
        if (!line.scanParallel) {
            error = "--scan-parallel: " + error;
            return std::nullopt;
        }
    }
    if (parser.isSet(options.screenshot)) {
        line.screenshotDirectory = toLocal8Bit(parser.value(options.screenshot));
        // "--screenshot=" gets past the parser with an empty value, so it is refused here.
        if (line.screenshotDirectory.empty()) {
            error = "--screenshot needs a directory";
            return std::nullopt;
        }
    }
    if (parser.isSet(options.minuteMs)) {
        const std::optional<int64_t> ms =
            wholeNumberOption(parser.value(options.minuteMs), 20, 60000, "--minute-ms", error);
        if (!ms)
            return std::nullopt;
        // The range check above keeps the value between 20 and 60000, so it fits in an int.
        line.minuteMs = static_cast<int>(*ms);
    }
    // This comes last because readHeadless tests screenshotDirectory, which is set just above.
    if (!readHeadless(options, line, error))
        return std::nullopt;
    return line;
}

std::string assistantHelpText() {
    // Without an application object (none is made just to print this) the
    // parser's first line names "<executable_name>"; the program says its own.
    QString parserText = Options().parser.helpText();
    std::string text = std::string("Usage: ") + kProgramName + " [options]\n" +
                       toLocal8Bit(parserText.mid(parserText.indexOf(u'\n') + 1));
    return text + "\nThe same settings may stand in\n  " + settingsFilePath() +
           "\nas lines \"server = URL\", \"game-server = URL\" and so on, "
           "\"proxy = host:port\",\n\"scan-parallel = N\" and \"command-gap = MIN-MAX\" "
           "(milliseconds between the game's commands,\ndefault 300-700, 0 for none); the "
           "command line wins.\n"
           "Without either, every service is expected at " +
           kDefaultServer +
           ".\n"
           "Only http:// addresses are served: the game services speak plain HTTP.\n";
}

std::string assistantVersionText() {
    // The result is the program's name, a space, VOXA_VERSION and a line break.
    return std::string(kProgramName) + " " + VOXA_VERSION + "\n";
}
