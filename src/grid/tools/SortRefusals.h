// A sort that would cut a merged block over several rows does not run. Whoever applies a sort
// on the user's behalf compares this count before and after it, and puts its own settings back
// when the sort was refused, so that nothing shows a sort that did not happen.
#pragma once

int SortRefusalCount();
