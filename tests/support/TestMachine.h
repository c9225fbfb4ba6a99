#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// A fresh emulated machine for each test: its own ORVANE_ROOT with drive C:,
// a pictures folder behind C:\My Documents, Windows XP, a 1024 x 768 screen,
// no desktop to hand a wallpaper to,
// no injected faults, the real clock, pauses that pass at once, and the modal
// script on, so any modal run a test does not answer fails it.
class MachineTest : public ::testing::Test {
public:
    ~MachineTest() override;

protected:
    void SetUp() override;
    void TearDown() override;

    // Linux path of a Windows path on this machine.
    QString linuxPath(const QString& windowsPath) const;
    // Writes a file (creating its folders) and returns its Windows path.
    QString writeFile(const QString& windowsPath, const QByteArray& bytes) const;
    QByteArray readFile(const QString& windowsPath) const;
    // Writes a file under a Linux name given as its bytes, which need not be
    // UTF-8, into a folder of the machine (made when missing).
    void writeNamedFile(const QString& windowsFolder, const QByteArray& linuxName,
                        const QByteArray& bytes) const;
    QString root() const { return root_->path(); }
    // A symbolic link at a Windows path to a new file outside the machine's
    // drive C: with these permissions; the file's Linux path.
    QString linkToOutsideFile(const QString& windowsLink, unsigned mode = 0444) const;
    // Whether the file behind such a link still has its permissions and
    // content, and the link is gone.
    void expectOnlyTheLinkWent(const QString& windowsLink, const QString& outside,
                               unsigned mode = 0444) const;

private:
    std::unique_ptr<QTemporaryDir> root_;
};

// Re-reads the environment into the host layer's caches (drive map,
// registry); tests that change ORVANE_* variables call it.
void reloadMachine();
