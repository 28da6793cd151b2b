#include "screens/widgets/tab_dot.h"

#include "engine/log/log.h"
#include "engine/ui/rect_transform.h"
#include "match/flow/paramater_manager.h"

void TabDot::Start() {
    gameObject().SetActive(false);
    if (ParamaterManager::Instance().UseNewUI()) {
        gameObject().SetActive(true);
    }
}

void TabDot::Prepare(int count) {
    dotList.clear();
    if (!DotTemplate) {
        engine::Log::Warning("TabDot: no dot template");
        return;
    }
    for (int i = 1; i <= count; ++i) {
        engine::GameObject& made = engine::Instantiate(DotTemplate, &transform());
        engine::Transform& t = made.transform();
        if (auto* rect = engine::AsRect(&t)) {
            engine::Vector3 anchored = rect->anchoredPosition3D();
            anchored.z = 0;
            rect->SetAnchoredPosition3D(anchored);
        }
        t.SetLocalScale(engine::Vector3(1));
        t.SetLocalRotation(engine::math::Identity());
        dotList.emplace_back(made.GetComponent<DotImage>());
    }
}

void TabDot::UpdateState(int index) {
    for (size_t k = 0; k < dotList.size(); ++k) {
        if (DotImage* dot = dotList[k].Get()) {
            if (static_cast<int>(k) == index) {
                dot->Selected();
            } else {
                dot->UnSelected();
            }
        }
    }
}
