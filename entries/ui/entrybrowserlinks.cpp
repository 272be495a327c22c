/*
 * A single shared set of links, built empty on first call.
 */
#include "entries/ui/entrybrowserlinks.h"

EntryBrowserLinks &EntryBrowserWindows()
{
    static EntryBrowserLinks links;
    return links;
}
