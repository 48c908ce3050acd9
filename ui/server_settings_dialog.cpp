/*
 * Builds the server settings dialog as a form of five line edits filled from the settings file. On
 * OK it checks each field, rewrites the file and applies the result. keepCommandLineServers holds
 * the command line's addresses in a function-local static. ServerChoices::over lays them over
 * whatever the file or dialog gives, both when applying and when showing which address is in
 * force. Fields 0 to 3 are the service addresses and field 4 the proxy, an order that kCaptions,
 * serviceOf and kProxyField all rely on.
 */
#include "ui/server_settings_dialog.h"

#include <optional>

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "game/services.h"
#include "image/runtime_services.h"
#include "net/http.h"
#include "runtime/qt_text.h"
#include "text/encoding.h"

namespace {

// Field captions, UTF-8, in the order of the fields.
constexpr const char* kCaptions[ServerSettingsDialog::kFields] = {
    "登陆服务器", "游戏服务器", "图片服务器", "车市服务器", "HTTP代理",
};
constexpr int kProxyField = 4;

ServerChoices& commandLineServers() {
    static ServerChoices servers;
    return servers;
}

// Maps fields 0 to 3 to the matching service member and the proxy field to null, which callers use
// to pick settings.proxy instead.
std::string* serviceOf(ServiceAddresses& addresses, int field) {
    std::string* services[] = {&addresses.loginServer, &addresses.gameServer,
                               &addresses.imageServer, &addresses.catalogueServer};
    return field < 4 ? services[field] : nullptr;
}

void refuse(int field, const std::string& typed) {
    const std::string rule = field == kProxyField
                                 ? "代理应写成 主机:端口，例如 127.0.0.1:8080，或留空。"
                                 : "只接受 http:// 开头的地址（游戏服务使用 HTTP）。";
    // Only the fixed UTF-8 parts go through utf8ToLocal; typed is joined as it stands.
    showMessage(utf8ToLocal(std::string(kCaptions[field]) + "“") + typed +
                    utf8ToLocal("”无效：" + rule),
                utf8ToLocal("服务器设置"));
}

} // namespace

void keepCommandLineServers(const ServerChoices& servers) {
    commandLineServers() = servers;
}

void applyServerSettings(const Settings& settings) {
    setServiceAddresses(commandLineServers().over(settings));
    setHttpProxy(settings.proxy);
}

ServerSettingsDialog::ServerSettingsDialog(std::string path, QWidget* parent)
    : QDialog(parent), path_(std::move(path)) {
    setWindowTitle(toQString(utf8ToLocal("服务器设置")));
    std::string ignored;
    // A file that fails to parse falls back to defaultSettings and its error is dropped, so the
    // dialog still opens.
    Settings current =
        readSettingsFile(path_, defaultSettings(), ignored).value_or(defaultSettings());
    // What this run uses where the command line chose another address.
    Settings inForce = commandLineServers().over(current);
    auto* form = new QFormLayout;
    for (int k = 0; k < kFields; ++k) {
        fields_[k] = new QLineEdit(this);
        fields_[k]->setMinimumWidth(260);
        const std::string* service = serviceOf(current, k);
        fields_[k]->setText(toQString(service ? *service : current.proxy));
        form->addRow(toQString(utf8ToLocal(std::string(kCaptions[k]) + "：")), fields_[k]);
        const std::string* used = serviceOf(inForce, k);
        // A note row appears only under a service whose in-force address differs from the file's;
        // the proxy has no service pointer, so it never gets one.
        if (service && used && *used != *service)
            form->addRow(QString(),
                         new QLabel(toQString(utf8ToLocal("本次运行使用命令行的 ") + *used), this));
    }
    fields_[kProxyField]->setPlaceholderText(QStringLiteral("host:port"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        // The dialog closes only when save succeeds; otherwise it stays open with focus on the
        // refused field.
        if (save())
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

bool ServerSettingsDialog::save() {
    std::string ignored;
    // Starts from the file's current values, so what is written and applied differs from them only
    // in the five fields.
    Settings settings =
        readSettingsFile(path_, defaultSettings(), ignored).value_or(defaultSettings());
    for (int k = 0; k < kFields; ++k) {
        const std::string typed = fromQString(fields_[k]->text().trimmed());
        std::string error;
        std::optional<std::string> value =
            k == kProxyField ? proxyAddress(typed, error) : serviceBaseUrl(typed, error);
        if (!value) {
            refuse(k, typed);
            fields_[k]->setFocus();
            return false;
        }
        *(k == kProxyField ? &settings.proxy : serviceOf(settings, k)) = std::move(*value);
    }
    std::string error;
    if (!writeServerSettings(path_, settings, settings.proxy, error)) {
        showMessage(utf8ToLocal("无法保存服务器设置：") + error, utf8ToLocal("服务器设置"));
        return false;
    }
    applyServerSettings(settings);
    return true;
}

void editServerSettings() {
    ServerSettingsDialog dialog(settingsFilePath());
    dialog.exec();
}
