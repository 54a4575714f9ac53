// Narrower notebook tabs, so the three list tabs fit the left panel at its default width.
#pragma once

void TightenNotebookTabs();
