#include "core/HtmlEntityTable.h"

const HtmlEntity HtmlEntityTable[] = {
    {wxS("quot"), 34},
    {wxS("amp"), 38},
    {wxS("apos"), 39},
    {wxS("lt"), 60},
    {wxS("gt"), 62},
    // Titles are shown in single-line controls, where a hard space only gets in the way.
    {wxS("nbsp"), 32},
    {wxS("trade"), 8482},
    {wxS("cent"), 162},
    {wxS("pound"), 163},
    {wxS("yen"), 165},
    {wxS("euro"), 8364},
    {wxS("sect"), 167},
    {wxS("copy"), 169},
    {wxS("reg"), 174},
    {wxString(), 0},
};

int FindHtmlEntity(const wxString& name)
{
    for (const HtmlEntity* entity = HtmlEntityTable; !entity->name.empty(); ++entity) {
        if (entity->name == name)
            return entity->code;
    }
    return 0;
}
