#pragma once

class QComboBox;

// Makes an editable combo box complete typed text to the first item that begins with it and
// select that item; while the text begins no item, no item is selected (index -1).
void enableItemCompletion(QComboBox* comboBox);
