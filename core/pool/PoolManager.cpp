#include "core/pool/PoolManager.h"

namespace Tamsel::Common {

void PoolManager::Awake() {
    MonoSingleton<PoolManager>::Awake();
    if (!IsRegisteredInstance()) return;  // a duplicate, destroyed by the base step
    if (auto object = gameObject()) object->SetActive(false);
}

}  // namespace Tamsel::Common
