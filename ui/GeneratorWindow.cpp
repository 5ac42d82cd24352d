/*
 * Lets the user pick a generator, set its parameters, range and LEDs, and watch the result before
 * applying it. Every edit writes into the settings in current and ends in update(), which writes
 * the range widgets back, checks the settings, generates into a copy of the table and rebuilds the
 * lamp loop, the warning, the Apply state and the command line. The updating flag stops the
 * signals that update's own widget writes raise from feeding back. rangeFromSelection decides
 * whether fitLength may change the slot count. While the window is shown, a timer calls refresh,
 * which draws the loop at the clock's time.
 */
#include "GeneratorWindow.h"

#include "CommandLine.h"
#include "Generate.h"
#include "LampRow.h"
#include "PreviewWindow.h"
#include "TimeCode.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace generate;
using playback::Milliseconds;

namespace {

// Lamp redraw interval: 16 ms is 62.5 frames a second.
constexpr int FRAME_MS = 16;

// Each level is scaled by 17, so a level of 15 gives 255 and 8 gives 136.
QColor screenColour(const Levels& levels) {
    return QColor(levels[0] * 17, levels[1] * 17, levels[2] * 17);
}

// The generated slots alone, as the light plays them when they are the whole sequence.
playback::Show loopOf(const SequenceTable& table, const Range& range) {
    // Slot range.first + i goes to slot i of a fresh table, with all CELL_COUNT LEDs, its hold and
    // its fade; exactly range.count slots are then active, so playback loops over these slots
    // only.
    SequenceTable only;
    for (unsigned i = 0; i < range.count; ++i) {
        const unsigned slot = range.first + i;
        for (unsigned led = 0; led < CELL_COUNT; ++led) {
            uint8_t r = 0, g = 0, b = 0;
            table.getColor(slot, led, r, g, b);
            only.setColor(i, led, r, g, b);
        }
        only.setHold(i, table.getHold(slot));
        only.setFade(i, table.getFade(slot));
    }
    only.setActiveSlots(int32_t(range.count));
    return playback::showOf(only);
}

// "show.lsSeq" and "rainbow" give "show-rainbow.lsSeq", beside it.
std::string outputBeside(const std::string& fileName, std::string_view generator) {
    // A dot counts as an extension only after the last separator: "dir.v2/show" has none and gives
    // "dir.v2/show-rainbow.lsSeq".
    const size_t name = fileName.find_last_of("/\\");
    const size_t dot = fileName.rfind('.');
    const bool hasExtension = dot != std::string::npos && (name == std::string::npos || dot > name);
    return fileName.substr(0, hasExtension ? dot : fileName.size()) + "-" + std::string(generator) +
           ".lsSeq";
}

} // namespace

GeneratorWindow::GeneratorWindow(const SequenceTable& table, Clock clock, Apply apply,
                                 QWidget* parent)
    : QWidget(parent, Qt::Window), table(table), now(std::move(clock)), apply(std::move(apply)),
      chosen(&generatorTable().front()), list(new QListWidget(this)), form(new QFormLayout),
      fromSlot(new QSpinBox(this)), slotCount(new QSpinBox(this)), rangeText(new QLabel(this)),
      lastSlotBox(new QCheckBox("Make the last generated slot the last slot", this)),
      allowBox(new QCheckBox("Allow flashing", this)), warning(new QLabel(this)),
      lamps(new LampRow(this)), commandCaption(new QLabel("The same with the tool:", this)),
      command(new QLineEdit(this)), applyBtn(new QPushButton("Apply", this)),
      closeBtn(new QPushButton("Close", this)) {
    // The list rows follow generatorTable's order, and chosen starts at its front, so row 0 and
    // chosen agree.
    setWindowTitle("Generate Pattern");
    for (const GeneratorDeclaration& generator : generatorTable()) {
        auto* item = new QListWidgetItem(
            QString::fromUtf8(generator.name.data(), int(generator.name.size())));
        item->setToolTip(QString::fromUtf8(generator.help.data(), int(generator.help.size())));
        list->addItem(item);
    }
    // This runs before the currentRowChanged connection below, so it does not call
    // chooseGenerator.
    list->setCurrentRow(0);
    list->setMaximumWidth(130);

    // update later lowers slotCount's maximum to the slots left after fromSlot.
    fromSlot->setRange(0, int(SLOT_COUNT) - 1);
    slotCount->setRange(1, int(SLOT_COUNT));
    auto* range = new QHBoxLayout;
    range->addWidget(new QLabel("From slot", this));
    range->addWidget(fromSlot);
    range->addWidget(new QLabel("Slots", this));
    range->addWidget(slotCount);
    range->addStretch();
    auto* ledRow = new QHBoxLayout;
    ledRow->addWidget(new QLabel("LEDs", this));
    // Every LED starts ticked; a toggle rebuilds the LED mask in rangeEdited.
    for (int led = 0; led < int(CELL_COUNT); ++led) {
        leds.push_back(new QCheckBox(QString::number(led), this));
        leds.back()->setChecked(true);
        ledRow->addWidget(leds.back());
        connect(leds.back(), &QCheckBox::toggled, this, [this] { rangeEdited(); });
    }
    ledRow->addStretch();

    warning->setWordWrap(true);
    warning->setStyleSheet("color: #a00000");
    command->setReadOnly(true);
    lamps->setMinimumHeight(48);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(allowBox);
    buttons->addStretch();
    buttons->addWidget(applyBtn);
    buttons->addWidget(closeBtn);

    auto* side = new QVBoxLayout;
    side->addLayout(form);
    side->addLayout(range);
    side->addLayout(ledRow);
    side->addWidget(rangeText);
    side->addWidget(lastSlotBox);
    side->addWidget(lamps);
    side->addWidget(warning);
    side->addWidget(commandCaption);
    side->addWidget(command);
    side->addStretch();
    side->addLayout(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(list);
    layout->addLayout(side, 1);

    connect(list, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && size_t(row) < generatorTable().size())
            chooseGenerator(generatorTable()[size_t(row)].name);
    });
    connect(fromSlot, &QSpinBox::valueChanged, this, [this] { rangeEdited(); });
    // Only a change made by the user, not one written by update, sets rangeFromSelection; it stays
    // set until start reads a new value.
    connect(slotCount, &QSpinBox::valueChanged, this, [this] {
        if (!updating)
            rangeFromSelection = true; // a length of the user's own stays
        rangeEdited();
    });
    connect(lastSlotBox, &QCheckBox::toggled, this, [this] { update(); });
    connect(allowBox, &QCheckBox::toggled, this, [this] { update(); });
    // The main window gets the chosen generator, the settings and the last-slot choice; this
    // window stays open.
    connect(applyBtn, &QPushButton::clicked, this,
            [this] { this->apply(*chosen, current, setLast()); });
    connect(closeBtn, &QPushButton::clicked, this, &QWidget::close);
    connect(&timer, &QTimer::timeout, this, [this] { refresh(); });
    timer.setInterval(FRAME_MS);

    // Defaults come from the initial brushes, left all 15s and right all 0s, until start supplies
    // the main window's.
    current = defaultSettings(*chosen, left, right);
    buildForm();
    update();
}

// Resets every parameter to the chosen generator's defaults for the new brushes, then takes the
// given range; unless that range came from a selection, fitLength sets its count.
void GeneratorWindow::start(const GeneratorStart& start) {
    left = start.left;
    right = start.right;
    fileName = start.fileName;
    rangeFromSelection = start.rangeFromSelection;
    current = defaultSettings(*chosen, left, right);
    current.range = start.range;
    if (!rangeFromSelection)
        fitLength(*chosen, current);
    buildForm();
    update();
}

void GeneratorWindow::sequenceChanged(const std::string& name) {
    fileName = name;
    update();
}

// An unknown name changes nothing. The range survives the switch; the parameters go back to the
// new generator's defaults.
void GeneratorWindow::chooseGenerator(std::string_view name) {
    const GeneratorDeclaration* found = findGenerator(name);
    if (!found)
        return;
    chosen = found;
    const Range range = current.range;
    current = defaultSettings(*chosen, left, right);
    current.range = range;
    if (!rangeFromSelection)
        fitLength(*chosen, current);
    // The row is the declaration's offset in generatorTable. A call from code selects that row,
    // which runs this method once more through currentRowChanged; there the row already matches,
    // so it goes no further.
    const int row = int(found - generatorTable().data());
    if (list->currentRow() != row)
        list->setCurrentRow(row);
    buildForm();
    update();
}

bool GeneratorWindow::setLast() const {
    return lastSlotBox->isChecked();
}

// A linear search that returns the first field with that name.
QWidget* GeneratorWindow::parameterField(std::string_view name) const {
    for (const auto& [fieldName, field] : fields)
        if (fieldName == name)
            return field;
    return nullptr;
}

// One field for each parameter, as its kind says; every change redoes the result at once.
void GeneratorWindow::buildForm() {
    // removeRow deletes each row's widgets, so fields would hold dangling pointers and is cleared
    // with them.
    while (form->rowCount() > 0)
        form->removeRow(0);
    fields.clear();
    for (size_t i = 0; i < chosen->parameters.size(); ++i) {
        const ParameterDeclaration& parameter = chosen->parameters[i];
        const QString label = QString::fromUtf8(parameter.name.data(), int(parameter.name.size()));
        QWidget* field = nullptr;
        // Each field writes its own parameter index i, so the form's order needs no lookup by
        // name.
        auto changed = [this, i](int value) {
            current.values[i] = value;
            if (!rangeFromSelection)
                fitLength(*chosen, current);
            update();
        };
        switch (parameter.kind) {
        case ParameterKind::colours:
            field = coloursField();
            break;
        case ParameterKind::timeCode: {
            auto* box = new QComboBox(this);
            for (const TimeCodeMeaning& code : TIME_CODES)
                box->addItem(QString::fromUtf8(code.label));
            // A combo box's index is the stored value itself.
            box->setCurrentIndex(current.values[i]);
            connect(box, &QComboBox::currentIndexChanged, this, changed);
            field = box;
            break;
        }
        case ParameterKind::choice: {
            auto* box = new QComboBox(this);
            for (const std::string_view choice : parameter.choices)
                box->addItem(QString::fromUtf8(choice.data(), int(choice.size())));
            box->setCurrentIndex(current.values[i]);
            connect(box, &QComboBox::currentIndexChanged, this, changed);
            field = box;
            break;
        }
        case ParameterKind::number: {
            auto* box = new QSpinBox(this);
            box->setRange(parameter.lowest, parameter.highest);
            box->setValue(current.values[i]);
            connect(box, &QSpinBox::valueChanged, this, changed);
            // fields records the spin box rather than the row that holds it, so parameterField
            // gives the box for the seed too. bounded takes an exclusive upper end, so highest + 1
            // lets the seed reach highest.
            if (parameter.name == "seed") {
                auto* row = new QWidget(this);
                auto* layout = new QHBoxLayout(row);
                layout->setContentsMargins(0, 0, 0, 0);
                auto* again = new QPushButton("New Seed", row);
                layout->addWidget(box, 1);
                layout->addWidget(again);
                connect(again, &QPushButton::clicked, box, [box, parameter] {
                    box->setValue(int(QRandomGenerator::global()->bounded(
                        quint32(parameter.lowest), quint32(parameter.highest) + 1)));
                });
                fields.emplace_back(parameter.name, box);
                form->addRow(label, row);
                continue;
            }
            field = box;
            break;
        }
        // These kinds get no field and no entry in fields, so parameterField returns null for
        // them.
        case ParameterKind::slots:
        case ParameterKind::leds:
            continue;
        }
        field->setToolTip(QString::fromUtf8(parameter.help.data(), int(parameter.help.size())));
        fields.emplace_back(parameter.name, field);
        form->addRow(label, field);
    }
}

// The colours as a row of swatches: a click picks one, + adds one, − takes the last away.
QWidget* GeneratorWindow::coloursField() {
    const ParameterDeclaration& parameter =
        chosen->parameters[size_t(parameterIndex(*chosen, "colours"))];
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    // The i check covers the colour list having shrunk while the dialog was open; a cancelled
    // dialog gives an invalid colour and changes nothing.
    for (size_t i = 0; i < current.colours.size(); ++i) {
        auto* swatch = new QPushButton(row);
        swatch->setFixedSize(28, 22);
        swatch->setStyleSheet("background: " + screenColour(current.colours[i]).name());
        layout->addWidget(swatch);
        connect(swatch, &QPushButton::clicked, this, [this, i] {
            const QColor picked =
                QColorDialog::getColor(screenColour(current.colours[i]), this, "Colour");
            if (!picked.isValid() || i >= current.colours.size())
                return;
            current.colours[i] = {levelOf8Bit(unsigned(picked.red())),
                                  levelOf8Bit(unsigned(picked.green())),
                                  levelOf8Bit(unsigned(picked.blue()))};
            // The rebuild waits for the event loop because buildForm deletes this row, and with it
            // the button whose clicked handler is still running.
            QTimer::singleShot(0, this, [this] { buildForm(); });
            update();
        });
    }
    // + and − appear only when the count of colours may vary, and each is disabled at its bound.
    if (parameter.lowest != parameter.highest) {
        auto* add = new QPushButton("+", row);
        auto* remove = new QPushButton("\u2212", row);
        add->setEnabled(int(current.colours.size()) < parameter.highest);
        remove->setEnabled(int(current.colours.size()) > parameter.lowest);
        for (QPushButton* button : {add, remove}) {
            button->setFixedWidth(28);
            layout->addWidget(button);
        }
        connect(add, &QPushButton::clicked, this, [this] {
            // A new colour repeats the last one, or the left brush when the list is empty.
            current.colours.push_back(current.colours.empty() ? left : current.colours.back());
            if (!rangeFromSelection)
                fitLength(*chosen, current);
            QTimer::singleShot(0, this, [this] { buildForm(); });
            update();
        });
        connect(remove, &QPushButton::clicked, this, [this] {
            current.colours.pop_back();
            if (!rangeFromSelection)
                fitLength(*chosen, current);
            QTimer::singleShot(0, this, [this] { buildForm(); });
            update();
        });
    }
    layout->addStretch();
    return row;
}

void GeneratorWindow::rangeEdited() {
    // Widget writes made by update land here and are ignored.
    if (updating)
        return;
    current.range.first = unsigned(fromSlot->value());
    current.range.count = unsigned(slotCount->value());
    // One bit per ticked LED: LEDs 0 and 2 ticked give 0b101, 5.
    uint8_t mask = 0;
    for (size_t led = 0; led < leds.size(); ++led)
        if (leds[led]->isChecked())
            mask |= uint8_t(1u << led);
    current.range.leds = mask;
    if (!rangeFromSelection)
        fitLength(*chosen, current);
    // fitLength may lengthen the range, so the count is clamped to the slots left after first:
    // with 76 slots, first 70 and count 10 give 6.
    current.range.count = std::min(current.range.count, SLOT_COUNT - current.range.first);
    update();
}

// Redoes the result from the settings: what it says, the lamps and the command line.
void GeneratorWindow::update() {
    // The re-entry guard also keeps this method from running while its own widget writes are under
    // way.
    if (updating)
        return;
    updating = true;
    const Range& range = current.range;
    fromSlot->setValue(int(range.first));
    // The maximum is set before the value so that the count is checked against the room left after
    // the new first slot.
    slotCount->setMaximum(int(SLOT_COUNT - range.first));
    slotCount->setValue(int(range.count));
    for (size_t led = 0; led < leds.size(); ++led)
        leds[led]->setChecked((range.leds >> led) & 1);
    updating = false;

    // With first 4 and count 3, last is 6 and the text reads "slots 4–6, 3 slots"; with 5 active
    // slots, 6 >= 5 adds "past the last active slot, 4".
    const unsigned last = range.first + range.count - 1;
    QString text =
        range.count == 1
            ? QString("slot %1, 1 slot").arg(range.first)
            : QString("slots %1\u2013%2, %3 slots").arg(range.first).arg(last).arg(range.count);
    const int active = table.getActiveSlots();
    if (int(last) >= active)
        text += QString("; past the last active slot, %1").arg(active - 1);
    rangeText->setText(text);

    // Generation runs only on settings without a problem, and only on a copy, so the table is
    // untouched. Apply stays disabled while there is a problem, or while a flash warning stands
    // and Allow flashing is not ticked.
    const std::string problem = settingsProblem(*chosen, current);
    SequenceTable result = table;
    std::string flashes;
    if (problem.empty())
        flashes = generateInto(result, *chosen, current, setLast()).warning;
    warning->setText(!problem.empty()  ? QString::fromStdString(problem)
                     : flashes.empty() ? QString()
                                       : "Warning: this show " + QString::fromStdString(flashes) +
                                             " (an estimate from our model of the light).");
    warning->setVisible(!warning->text().isEmpty());
    applyBtn->setEnabled(problem.empty() && (flashes.empty() || allowBox->isChecked()));

    // Played from where the first slot has faded in, so that a change shows whole at once.
    loop = loopOf(result, range);
    // Starting the clock one fade earlier lands the first frame just after the first slot has
    // faded in: a 500 ms fade gives loopStart = now − 500, so refresh asks for 500 ms.
    loopStart = now() - (loop.active.empty() ? Milliseconds(0) : loop.active.front().fade);
    refresh();

    // The command line appears only for a sequence with a file name; the tool is told to allow
    // flashing only when a warning exists and the box is ticked.
    const bool saved = !fileName.empty();
    commandCaption->setVisible(saved);
    command->setVisible(saved);
    if (saved) {
        ToolCall call{fileName, outputBeside(fileName, chosen->name), setLast(),
                      !flashes.empty() && allowBox->isChecked()};
        command->setText(QString::fromStdString(shellLine(toolArguments(*chosen, current, call))));
    }
}

void GeneratorWindow::refresh() {
    // The lamps show the loop at the time elapsed since loopStart.
    lamps->setLamps(playback::steadyFrameAt(loop, now() - loopStart).lamps);
}

void GeneratorWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The timer runs only while the window is shown; hideEvent stops it.
    timer.start();
}

void GeneratorWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    timer.stop();
}
