// Webcams as sources: the video inputs Qt Multimedia lists (V4L2 on Linux),
// each giving one still per acquisition.

#include "Sources.h"

#include <QCamera>
#include <QCameraDevice>
#include <QEventLoop>
#include <QImageCapture>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QTimer>

namespace host::scan {

namespace {

// How long a webcam may take to start and to give its still.
constexpr int kStillWaitMs = 10000;

class CameraSources : public Sources {
public:
    std::vector<SourceInfo> list() override {
        cameras_ = QMediaDevices::videoInputs();
        std::vector<SourceInfo> sources;
        for (const QCameraDevice& camera : cameras_) {
            SourceInfo info;
            info.name = camera.description();
            info.kind = SourceKind::Camera;
            info.hasColour = true;
            sources.push_back(info);
        }
        return sources;
    }

    bool isOnline(int index) override {
        if (index < 0 || index >= cameras_.size())
            return false;
        // A webcam unplugged since the list was made is no longer among the inputs.
        const QByteArray id = cameras_[index].id();
        for (const QCameraDevice& camera : QMediaDevices::videoInputs()) {
            if (camera.id() == id)
                return true;
        }
        return false;
    }

    Acquisition acquire(int index, const AcquireSettings&) override {
        Acquisition result;
        if (!isOnline(index)) {
            result.fault = SourceFault::Offline;
            return result;
        }
        QCamera camera(cameras_[index]);
        QImageCapture capture;
        QMediaCaptureSession session;
        session.setCamera(&camera);
        session.setImageCapture(&capture);

        // The acquisition returns when the still is there, as the control's
        // did; meanwhile the window takes no input but goes on painting.
        QEventLoop wait;
        QTimer deadline;
        deadline.setSingleShot(true);
        QObject::connect(&deadline, &QTimer::timeout, &wait, &QEventLoop::quit);
        QObject::connect(&camera, &QCamera::errorOccurred, &wait, [&] {
            result.fault = SourceFault::DeviceError;
            wait.quit();
        });
        QObject::connect(&capture, &QImageCapture::errorOccurred, &wait, [&] {
            result.fault = SourceFault::DeviceError;
            wait.quit();
        });
        QObject::connect(
            &capture, &QImageCapture::imageCaptured, &wait, [&](int, const QImage& still) {
                if (!still.isNull())
                    result.images.push_back({still.convertToFormat(QImage::Format_RGB888)});
                wait.quit();
            });
        bool asked = false;
        const auto takeStill = [&] {
            if (asked || !capture.isReadyForCapture())
                return;
            asked = true;
            if (capture.capture() < 0) {
                result.fault = SourceFault::DeviceError;
                wait.quit();
            }
        };
        QObject::connect(&capture, &QImageCapture::readyForCaptureChanged, &wait, takeStill);
        camera.start();
        deadline.start(kStillWaitMs);
        takeStill();
        if (result.fault == SourceFault::None)
            wait.exec(QEventLoop::ExcludeUserInputEvents);
        camera.stop();
        if (result.images.empty() && result.fault == SourceFault::None)
            result.fault = SourceFault::DeviceError;
        return result;
    }

private:
    QList<QCameraDevice> cameras_; // in the order of the last list
};

} // namespace

std::unique_ptr<Sources> createCameraSources() {
    return std::make_unique<CameraSources>();
}

} // namespace host::scan
