#pragma once

#include <QString>

// Settings fixed when the program is deployed, read from "Tegwell.deploy.ini"
// beside the program: where error reports are mailed (ErrorMailSettings) and
// the maker's addresses. All empty by default; what needs an empty one is
// left out.
struct DeploySettings {
    QString webHost;         // the maker's web host, handed to the Wirebox objects
    QString homePage;        // the maker's home page, opened by the about box
    QString supportMailbox;  // the maker's support mailbox, also where reports go
    QString updateHost;      // https:// base address of the update server
    QString updatePublicKey; // base64 of the Ed25519 key that signs updates

    // True when updates may be looked for: an https:// host and a key.
    bool updatesConfigured() const;

    static DeploySettings current();
    static void setCurrent(const DeploySettings &settings);

    // The file beside the program.
    static QString defaultPath();
    // Reads the file (a missing file gives all defaults) and makes its values
    // current, the error-report settings included.
    static void Load(const QString &path = defaultPath());
};
