#pragma once

#include "ftp/Ftp.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// An FTP server in memory in place of libcurl's while the object lives: it
// records what it is asked, keeps what is uploaded by name, and refuses what
// a test tells it to. For the windows' tests, which watch each step.
class FakeFtp {
public:
    struct State {
        QStringList calls; // "connect SERVER USER PASSWORD", "folder F", "put NAME", "close"
        QMap<QString, QString> uploaded; // name -> local path
        bool refuseLogin = false;
        QStringList refusedFolders;
        QStringList failingFiles; // names
        std::function<void(const QString& name)> beforePut;
    };

    FakeFtp() {
        host::ftp::setSessionMakerForTests(
            [state = state_] { return std::make_unique<FakeSession>(state); });
    }
    ~FakeFtp() { host::ftp::setSessionMakerForTests({}); }
    FakeFtp(const FakeFtp&) = delete;
    FakeFtp& operator=(const FakeFtp&) = delete;

    State& state() { return *state_; }
    const QStringList& calls() const { return state_->calls; }

private:
    class FakeConnection final : public host::ftp::Connection {
    public:
        explicit FakeConnection(std::shared_ptr<State> state) : state_(std::move(state)) {}
        ~FakeConnection() override { state_->calls << QStringLiteral("close"); }
        QString currentFolder() const override { return folder_; }
        host::Status setCurrentFolder(const QString& folder) override {
            state_->calls << QStringLiteral("folder ") + folder;
            if (state_->refusedFolders.contains(folder))
                return host::Status(host::ERROR_INTERNET_EXTENDED_ERROR);
            folder_ = folder;
            return host::Status();
        }
        host::ftp::Uploaded putFile(const QString& localPath, const QString& name) override {
            if (state_->beforePut)
                state_->beforePut(name);
            state_->calls << QStringLiteral("put ") + name;
            if (state_->failingFiles.contains(name))
                return {host::Status(host::ERROR_INTERNET_CONNECTION_ABORTED)};
            state_->uploaded[name] = localPath;
            return {};
        }

    private:
        std::shared_ptr<State> state_;
        QString folder_ = QStringLiteral("/");
    };

    class FakeSession final : public host::ftp::Session {
    public:
        explicit FakeSession(std::shared_ptr<State> state) : state_(std::move(state)) {}
        host::ftp::Connected connect(const host::ftp::Login& login) override {
            state_->calls
                << QStringLiteral("connect %1 %2 %3").arg(login.server, login.user, login.password);
            if (state_->refuseLogin)
                return host::Status(host::ERROR_INTERNET_LOGIN_FAILURE);
            return std::unique_ptr<host::ftp::Connection>(std::make_unique<FakeConnection>(state_));
        }

    private:
        std::shared_ptr<State> state_;
    };

    std::shared_ptr<State> state_ = std::make_shared<State>();
};
