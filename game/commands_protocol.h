#pragma once

#include <string>
#include <string_view>
#include <vector>

// The game's commands that earn money: park (101), ticket (102) and report
// (103), and the list of friends who reported the player. Request bodies put
// their fields in the game's order; texts are GBK.

inline constexpr const char* kParkPath = "/cgi-bin/parker_user_action";
inline constexpr const char* kTicketPath = "/cgi-bin/parker_user_pin";
inline constexpr const char* kReportPath = "/cgi-bin/parker_user_report";
inline constexpr const char* kReportHistoryPath = "/cgi-bin/parker_user_report_history";

// The VOXAHOME codes with which the park and ticket commands ask for a
// verification code.
inline constexpr const char* kParkChallenge = "-310150";
inline constexpr const char* kTicketChallenge = "-31020";

std::string buildParkBody(std::string_view place, std::string_view carId,
                          std::string_view lotOwner);

struct TicketRequest {
    std::string words;         // the ticket words the player typed
    bool confiscateAll = true; // all of the car's income, or half
    std::string carId;
    std::string place;
    std::string carOwner;
};
std::string buildTicketBody(const TicketRequest& ticket);

std::string buildReportBody(std::string_view place, std::string_view lotOwner,
                            std::string_view carOwner, std::string_view carId);

// What the player is told when the game refuses a report, by its code.
std::string reportRefusalText(std::string_view code);
// The text a report answered as already made shows, also when the list knows
// it before asking.
std::string alreadyReportedText();

// What the player is told when a command got no answer of the game's (the
// request failed, or the reply was unreadable).
std::string systemBusyText();

// The success message of tickets and reports.
std::string earnedText(std::string_view money, std::string_view expadd);

// One friend of the report history: who, and how often.
struct ReportHistoryEntry {
    std::string uin;
    std::string times;
};
std::vector<ReportHistoryEntry> reportHistoryOf(std::string_view page);

// The ticket words' length beside the field: bytes, "/50".
std::string ticketWordsLengthText(std::string_view words);
