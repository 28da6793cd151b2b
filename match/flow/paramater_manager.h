#pragma once

#include "framework/core/singleton_behaviour.h"

// The level-layout switch as the screens read it.
class ParamaterManager : public SingletonBehaviour<ParamaterManager> {
public:
    bool UseNewUI() const;
};
