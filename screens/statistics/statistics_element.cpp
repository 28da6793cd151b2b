/*
 * Puts a row's label and value on screen, skipping unset texts.
 */
#include "screens/statistics/statistics_element.h"

void StatisticsElement::UpdateStatus(const std::string& key, const std::string& value) {
    if (Key) Key->SetText(key);
    if (Value) Value->SetText(value);
}
