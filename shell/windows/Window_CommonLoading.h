// The start-up screen: a tip whose trailing dots move, a progress bar with its percentage and
// a download-size text. Open parameters: 0 the tip (a text; another value counts as none, no
// parameter keeps the current tip), 1 the download text ("" when absent).
//
// The tip's dots move from AppManager's per-frame delegate while the window is shown. The bar
// and the percentage follow SetProcess over 0.2 s; the percentage is written with the format
// "{0:#%}" ("%" alone at 0), except the "0%" that each activation starts from. Progress set
// while the window is not shown is stored, but an activation starts from 0.
#pragma once

#include <memory>
#include <string>

#include "platform/delegate/Delegate.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Tween.h"
#include "shell/windows/Window_Base.h"

namespace Tamsel {

class Window_CommonLoading : public Window_Base {
public:
    static constexpr const char* kValuePath = "Value";
    static constexpr const char* kDownloadPath = "Value2";
    static constexpr const char* kSliderPath = "Slider";
    static constexpr const char* kTipPath = "Tip";
    static constexpr float kTweenSeconds = 0.2f;

    float targetProcessValue = 0;
    float processValue = 0;
    std::shared_ptr<UI::Text> processText;
    std::shared_ptr<UI::Text> downloadProcessText;
    std::shared_ptr<UI::Slider> processSlider;
    std::shared_ptr<UI::Text> tipText;
    std::string tipStr = "正在下载资源";
    std::string downloadProcessStr = "0KB/0KB";
    int count = 0;
    int maxCount = 4;
    float changeInterval = 0.2f;
    float lastChangeTime = 0;
    std::string sb;
    std::shared_ptr<UI::Tween> loadingTween;
    std::shared_ptr<UI::Tween> processValueTween;

    // Stores the tip; while shown, writes it at once without dots (they return with the next
    // dot change).
    void SetTipStr(const std::string& tip);
    // Stores the progress (limited to 0..1) and the download text; while shown, refreshes
    // the bar and the download text.
    void SetProcess(float process, const std::string& downloadTip, bool tweening);

    void RefreshTip();
    void RefreshLoadingBar(bool tweening);
    void RefreshDownloadProcess();

protected:
    friend class Window_Base;
    Window_CommonLoading() = default;

    void OnOpen(const WindowParams& parameters) override;
    void OnAssetLoaded() override;
    void OnShow() override;
    void OnClose() override;
    void OnRefresh() override;

private:
    // RefreshTip as AppManager's per-frame handler; every call gives an equal handler.
    Common::Action RefreshTipHandler();
    void WritePercent(float value);
};

}  // namespace Tamsel
