#include "testing/harness/VideoStage.h"

#include "platform/core/EventLoop.h"
#include "platform/window/headless/HeadlessBackend.h"

namespace harness {

VideoStage::~VideoStage() { close(); }

bool VideoStage::open(plat::Size video, std::string& error)
{
    close();
    plat::EventLoop::instance().reset();
    m_pump = std::make_unique<plat::HeadlessPump>();
    m_windows = std::make_unique<plat::WindowSystem>(std::make_unique<plat::HeadlessBackend>());
    if (!m_windows->open()) {
        error = "no headless window system";
        return false;
    }
    m_windows->registerClass({"DravikTV", 0xFFFFFFFF});
    m_windows->registerClass({"Video", 0xFF000000});
    plat::WindowSpec mainSpec;
    mainSpec.kind = plat::WindowKind::Main;
    mainSpec.className = "DravikTV";
    mainSpec.title = "DravikTV";
    if (m_windows->createWindow(std::move(mainSpec)) == 0) {
        error = "no main window";
        return false;
    }
    plat::WindowSpec videoSpec;
    videoSpec.kind = plat::WindowKind::Child;
    videoSpec.className = "Video";
    videoSpec.rect = plat::Rect::fromSize(0, 0, video.width, video.height);
    m_video = m_windows->createWindow(std::move(videoSpec));
    if (m_video == 0) {
        error = "no video window";
        return false;
    }
    return true;
}

void VideoStage::close()
{
    if (!m_pump && !m_windows)
        return;
    m_video = 0;
    m_windows.reset();
    m_pump.reset();
    plat::EventLoop::instance().reset();
}

} // namespace harness
