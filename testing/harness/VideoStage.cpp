/*
 * Starts a HeadlessRig that records no messages and adds a child window of the video's size.
 * open() begins with close(), so a stage can be opened again.
 */
#include "testing/harness/VideoStage.h"

namespace harness {

VideoStage::~VideoStage() { close(); }

bool VideoStage::open(plat::Size video, std::string& error)
{
    close();
    rig::HeadlessRig::Options options;
    options.record = false;
    if (!m_rig.start(std::move(options))) {
        error = m_rig.error();
        return false;
    }
    plat::WindowSystem& windows = m_rig.windows();
    windows.registerClass({"Video", 0xFF000000});
    plat::WindowParams videoSpec;
    videoSpec.kind = plat::WindowKind::Child;
    videoSpec.className = "Video";
    videoSpec.rect = plat::Rect::fromSize(0, 0, video.width, video.height);
    m_video = windows.createWindow(std::move(videoSpec));
    // The rig keeps running after this failure, until close() or the next open().
    if (m_video == 0) {
        error = "no video window";
        return false;
    }
    return true;
}

void VideoStage::close()
{
    m_video = 0;
    m_rig.stop();
}

} // namespace harness
