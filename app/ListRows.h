#pragma once

#include <QListWidget>

#include <vector>

// The selected rows of a list, ascending.
inline std::vector<int> SelectedRows(const QListWidget* list)
{
    std::vector<int> rows;
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->isSelected())
            rows.push_back(row);
    }
    return rows;
}
