/*
 * Keeps the wanted progress and texts in fields and copies them to the UI nodes while the window
 * is shown, so callers may set them before the template has arrived. From OnShow to OnClose a
 * per-frame handler drives the tip's dots, while two separate tweens move the bar and the
 * percentage toward the same target. Each new target stops the running tweens before others start.
 */
#include "shell/windows/Window_CommonLoading.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Time.h"
#include "shell/startup/AppManager.h"
#include "shell/windows/PercentText.h"
#include "shell/windows/WindowNodes.h"

namespace Tamsel {

void Window_CommonLoading::OnOpen(const WindowParams& parameters) {
    if (HasParam(parameters, 0)) tipStr = TextParam(parameters, 0).value_or(std::string());
    // Unlike the tip, this is overwritten on each open; left empty, it makes
    // RefreshDownloadProcess hide its node.
    downloadProcessStr = TextParam(parameters, 1).value_or(std::string());
}

void Window_CommonLoading::OnAssetLoaded() {
    using WindowNodes::Require;
    const auto& name = windowName();
    processText = Require<UI::Text>(transform, name, kValuePath, "text");
    downloadProcessText = Require<UI::Text>(transform, name, kDownloadPath, "label");
    processSlider = Require<UI::Slider>(transform, name, kSliderPath, "slider");
    tipText = Require<UI::Text>(transform, name, kTipPath, "label");
}

// Lambdas cannot be compared, so the handler also carries the window and a name. That is what lets
// OnClose remove, with a freshly built handler, the one that OnShow added.
Common::Action Window_CommonLoading::RefreshTipHandler() {
    std::weak_ptr<Window_CommonLoading> self = std::static_pointer_cast<Window_CommonLoading>(shared_from_this());
    return Common::Action(
        [self] {
            if (auto window = self.lock()) window->RefreshTip();
        },
        this, "RefreshTip");
}

void Window_CommonLoading::OnShow() {
    auto manager = AppManager::Instance();
    const auto handler = RefreshTipHandler();
    // Taken off before it is added, so that showing again does not stack a second subscription.
    manager->OnUpdate -= handler;
    manager->OnUpdate += handler;
    targetProcessValue = 0;
    processValue = 0;
    if (processText) processText->text = "0%";
    if (processSlider) processSlider->set_value(0);
    if (tipText) tipText->text = tipStr;
}

void Window_CommonLoading::OnRefresh() {
    RefreshTip();
    RefreshLoadingBar(true);
    RefreshDownloadProcess();
}

void Window_CommonLoading::OnClose() {
    // Exist is asked first, so that a window closed after the manager has gone does not call
    // Instance.
    if (AppManager::Exist()) AppManager::Instance()->OnUpdate -= RefreshTipHandler();
}

void Window_CommonLoading::SetTipStr(const std::string& tip) {
    tipStr = tip;
    if (IsShowing() && tipText) tipText->text = tipStr;
}

void Window_CommonLoading::SetProcess(float process, const std::string& downloadTip, bool tweening) {
    // NaN is handled apart because std::clamp would hand it through: its comparisons with NaN are
    // all false. Otherwise 1.7 becomes 1 and -0.2 becomes 0.
    targetProcessValue = std::isnan(process) ? 0.0f : std::clamp(process, 0.0f, 1.0f);
    downloadProcessStr = downloadTip;
    if (!IsShowing()) return;
    RefreshLoadingBar(tweening);
    RefreshDownloadProcess();
}

// Both OnRefresh and the per-frame handler call this, and the time check limits it to one change
// per changeInterval. With maxCount 4 the count runs 1, 2, 3, 0, giving 2, 3, 4 and 1 dots; a
// maxCount of 0 or less leaves one dot.
void Window_CommonLoading::RefreshTip() {
    const float now = Engine::Time::time();
    if (!(now > lastChangeTime + changeInterval)) return;
    lastChangeTime = now;
    count = maxCount > 0 ? (count + 1) % maxCount : 0;
    sb = tipStr;
    sb.append(static_cast<size_t>(std::max(count, 0) + 1), '.');
    if (tipText) tipText->text = sb;
}

void Window_CommonLoading::WritePercent(float value) {
    if (processText) processText->text = FormatPercentNoDecimals(value);
}

void Window_CommonLoading::RefreshLoadingBar(bool tweening) {
    // Running tweens stop where they are, without completing.
    if (loadingTween) loadingTween->Kill(false);
    loadingTween = nullptr;
    if (processSlider) {
        if (tweening) {
            loadingTween = UI::TweenValue(processSlider, targetProcessValue, kTweenSeconds);
        } else {
            processSlider->set_value(targetProcessValue);
        }
    }
    if (processValueTween) processValueTween->Kill(false);
    processValueTween = nullptr;
    if (!tweening) {
        WritePercent(targetProcessValue);
        return;
    }
    // The window owns the tween and the tween keeps these callbacks: a shared pointer in them
    // would form a cycle and keep the window alive.
    std::weak_ptr<Window_CommonLoading> self = std::static_pointer_cast<Window_CommonLoading>(shared_from_this());
    processValueTween = UI::Tween::To(
        [self] {
            auto window = self.lock();
            return window ? window->processValue : 0.0f;
        },
        [self](float value) {
            if (auto window = self.lock()) window->processValue = value;
        },
        targetProcessValue, kTweenSeconds);
    processValueTween->OnUpdate([self] {
        if (auto window = self.lock()) window->WritePercent(window->processValue);
    });
}

void Window_CommonLoading::RefreshDownloadProcess() {
    if (!downloadProcessText) return;
    // The whole node is switched off for an empty text and comes back with the next text that is
    // not empty.
    if (auto object = downloadProcessText->gameObject()) object->SetActive(!downloadProcessStr.empty());
    downloadProcessText->text = downloadProcessStr;
}

}  // namespace Tamsel
