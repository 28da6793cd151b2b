/*
 * Hides its object on start, then shows it again only under the new UI.
 */
#include "progression/roulette/free_roulette_button.h"

#include "engine/core/game_object.h"
#include "match/flow/paramater_manager.h"

void FreeRouletteButton::Start() {
    gameObject().SetActive(false);
    if (ParamaterManager::Instance().UseNewUI())
        gameObject().SetActive(true);
}
