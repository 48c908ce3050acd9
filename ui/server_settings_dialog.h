#pragma once

#include <array>
#include <string>

#include <QDialog>

#include "ui/settings.h"

class QLineEdit;

// "系統" → "服务器设置…": the four service addresses and an optional HTTP
// proxy, kept in the settings file and in force from the next request on.
// Addresses the command line chose keep winning for the run.
class ServerSettingsDialog : public QDialog {
public:
    // The fields in order: login, game, image and catalogue service, proxy.
    static constexpr int kFields = 5;

    // Opens on what the settings file at `path` holds (the defaults where it
    // is silent); under a service the command line chose for this run, a line
    // names the address in use.
    explicit ServerSettingsDialog(std::string path, QWidget* parent = nullptr);

    QLineEdit& field(int index) { return *fields_[index]; }

    // Checks every field; a refused one is named in a message box and
    // nothing is written. Otherwise writes the settings file, puts the
    // addresses and the proxy in force and returns true.
    bool save();

private:
    std::string path_;
    std::array<QLineEdit*, kFields> fields_{};
};

// The command line's addresses, which win over the dialog's for this run.
void keepCommandLineServers(const ServerChoices& servers);

// Puts the addresses and the proxy of `settings` in force for the next
// request, the command line's addresses over them.
void applyServerSettings(const Settings& settings);

// Shows the dialog modally over the program's windows.
void editServerSettings();
