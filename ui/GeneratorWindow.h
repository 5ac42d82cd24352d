#pragma once

#include <QTimer>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "Generator.h"
#include "Sequencetable.h"
#include "Show.h"

class LampRow;
class QCheckBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

// What the main window knows when the window opens: where to generate, the brushes and the file
// the sequence is saved under (empty when none).
struct GeneratorStart {
    generate::Range range;
    bool rangeFromSelection = false; // else the range's count follows the generator's length
    Levels left{};
    Levels right{};
    std::string fileName;
};

// "Generate Pattern...": the generators in a list, the chosen one's parameters as a form made
// from their declarations, the range and the LEDs, and the 8 lamps playing the result over and
// over as the light would play the generated slots. Apply hands the settings to the main window,
// which writes them into the sequence; the window stays open. A result that may flash is applied
// only while "Allow flashing" is ticked.
class GeneratorWindow : public QWidget {
    Q_OBJECT
public:
    using Clock = std::function<playback::Milliseconds()>;
    using Apply = std::function<void(const generate::GeneratorDeclaration& generator,
                                     const generate::Settings& settings, bool setLast)>;

    GeneratorWindow(const SequenceTable& table, Clock clock, Apply apply,
                    QWidget* parent = nullptr);

    void start(const GeneratorStart& start);
    // The sequence or its file name changed: the result, the slots it reaches and the command line
    // follow.
    void sequenceChanged(const std::string& fileName);

    void chooseGenerator(std::string_view name);
    const generate::GeneratorDeclaration& generator() const { return *chosen; }
    const generate::Settings& settings() const { return current; }
    bool setLast() const;

    // Shows the lamps as they are now (the timer's work; tests call it after moving their clock).
    void refresh();

    // The field of a parameter of the chosen generator; null when it has none of that name.
    QWidget* parameterField(std::string_view name) const;
    QListWidget* generatorList() const { return list; }
    QSpinBox* fromSlotBox() const { return fromSlot; }
    QSpinBox* slotCountBox() const { return slotCount; }
    QCheckBox* ledBox(int led) const { return leds[size_t(led)]; }
    QCheckBox* setLastBox() const { return lastSlotBox; }
    QCheckBox* allowFlashingBox() const { return allowBox; }
    QLabel* rangeLabel() const { return rangeText; }
    QLabel* warningLabel() const { return warning; }
    QLineEdit* commandLine() const { return command; }
    QPushButton* applyButton() const { return applyBtn; }
    QPushButton* closeButton() const { return closeBtn; }
    LampRow* lampRow() const { return lamps; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void buildForm();
    QWidget* coloursField();
    void rangeEdited();
    void update();

    const SequenceTable& table;
    Clock now;
    Apply apply;
    const generate::GeneratorDeclaration* chosen;
    generate::Settings current;
    std::string fileName;
    Levels left{15, 15, 15}, right{0, 0, 0};
    bool rangeFromSelection = false;
    bool updating = false;

    playback::Show loop; // the generated slots alone, round and round
    playback::Milliseconds loopStart{0};
    QTimer timer;

    QListWidget* list;
    QFormLayout* form;
    std::vector<std::pair<std::string_view, QWidget*>> fields;
    QSpinBox* fromSlot;
    QSpinBox* slotCount;
    std::vector<QCheckBox*> leds;
    QLabel* rangeText;
    QCheckBox* lastSlotBox;
    QCheckBox* allowBox;
    QLabel* warning;
    LampRow* lamps;
    QLabel* commandCaption;
    QLineEdit* command;
    QPushButton* applyBtn;
    QPushButton* closeBtn;
};
