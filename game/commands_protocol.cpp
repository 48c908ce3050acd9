/*
 * Builds the form bodies of the park, ticket and report commands with FormBody, fixing their
 * command numbers and constant fields. It also turns the game's answers into GBK texts for the
 * player: refusal reasons by code, the earnings of a success, and the friends listed in the report
 * history.
 */
#include "game/commands_protocol.h"

#include "game/form_body.h"
#include "game/reply.h"
#include "text/encoding.h"
#include "text/records.h"

std::string buildParkBody(std::string_view place, std::string_view carId,
                          std::string_view lotOwner) {
    return FormBody()
        .add("parkno", place)
        .add("carnum", "2")
        .add("cmd", "101")
        .add("pid", "0")
        .add("carid", carId)
        .add("opuin", lotOwner)
        .text();
}

std::string buildTicketBody(const TicketRequest& ticket) {
    // Only the ticket words are percent-encoded, being typed by the player; the ids, place and
    // owner go as they stand.
    return FormBody()
        .addTyped("words", ticket.words)
        .add("note", "0")
        .add("type", ticket.confiscateAll ? "0" : "1")
        .add("cmd", "102")
        .add("carid", ticket.carId)
        .add("parkno", ticket.place)
        .add("opuin", ticket.carOwner)
        .text();
}

std::string buildReportBody(std::string_view place, std::string_view lotOwner,
                            std::string_view carOwner, std::string_view carId) {
    return FormBody()
        .add("cmd", "103")
        .add("parkno", place)
        .add("uin", lotOwner)
        .add("opuin", carOwner)
        .add("carid", carId)
        .text();
}

std::string alreadyReportedText() {
    return utf8ToLocal("行行好，已经举报过一次了，好友停车赚钱不容易哦！");
}

std::string reportRefusalText(std::string_view code) {
    // Any code not listed here falls through to the text that the car has already left.
    if (code == "-31034")
        return alreadyReportedText();
    if (code == "-31030")
        return utf8ToLocal("操作失败请稍候再试!");
    if (code == "-31035")
        return utf8ToLocal("对不起，他现在还不是您的好友，不能举报！");
    return utf8ToLocal("对不起，该车已经开走啦，举报不成功。");
}

std::string systemBusyText() {
    return utf8ToLocal("现在系统繁忙，稍后再试！");
}

std::string earnedText(std::string_view money, std::string_view expadd) {
    return utf8ToLocal("举报成功，收入：") + std::string(money) + utf8ToLocal("金币，经验增加：") +
           std::string(expadd);
}

std::vector<ReportHistoryEntry> reportHistoryOf(std::string_view page) {
    // Each record runs from an "<opuin value" tag to the nearest "</opuin>" (a lazy match); its
    // value and times attributes become one entry, in page order.
    static const RecordPattern pattern("<opuin value.*?</opuin>");
    std::vector<ReportHistoryEntry> entries;
    for (std::string_view record : pattern.records(page))
        entries.push_back({attributeOf(record, "value"), attributeOf(record, "times")});
    return entries;
}

std::string ticketWordsLengthText(std::string_view words) {
    // size counts bytes, so each GBK Chinese character counts as two: "ab" gives "2/50".
    return std::to_string(words.size()) + "/50";
}
