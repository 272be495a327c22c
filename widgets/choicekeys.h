#pragma once

class QComboBox;

// A list box chosen from the keyboard as an accountant expects: typing picks the first item whose
// text starts with what was typed in a row (a code such as "003" or the start of the text after
// it), arrows move through the items; neither leaves the box nor says "activated", which is kept
// for a choice made in the open list. Alt+Down opens the list as usual.
void ChooseByKeys(QComboBox *box);
