// Screen-space UI: routes the pointer to the topmost element under it.
#pragma once

namespace suds {

class Input;

class UISystem {
public:
    // Called once per frame before the fixed steps.
    void ProcessPointer(const Input& input);
};

}  // namespace suds
