/*
 * Turns the refusal of a table's header into a question for the user, and the answer into table
 * options for another attempt. Answers are remembered under the list of sheets and under the list
 * of header columns, so a later refusal with the same list starts from the earlier choice. Fields
 * of question and refusal correspond by position, so an answer must come with the refusal that its
 * question was made from.
 */
#include "app/column_choices.h"

#include <algorithm>

namespace zelk {

namespace {

QStringList Texts(const std::vector<std::string>& names) {
    QStringList texts;
    for (const std::string& name : names)
        texts << QString::fromStdString(name);
    return texts;
}

// Gives -1 when the entry is absent, which the callers treat as no choice, and the first position
// among duplicates.
int IndexOf(const QStringList& entries, const std::string& entry) {
    return static_cast<int>(entries.indexOf(QString::fromStdString(entry)));
}

} // namespace

TColumnQuestion TColumnChoiceMemory::QuestionFor(const TableHeaderError& refusal) const {
    TColumnQuestion question;
    question.Text = QString::fromStdString(refusal.Text());
    question.Sheets = Texts(refusal.Sheets);
    question.ChosenSheet = IndexOf(question.Sheets, refusal.Sheet);
    if (const auto sheet = SheetBySheets.find(refusal.Sheets); sheet != SheetBySheets.end())
        question.ChosenSheet = IndexOf(question.Sheets, sheet->second);
    // A sheet without a header row offers none of its cells; another sheet first.
    if (refusal.NoHeaderRow && question.Sheets.size() > 1) {
        // The refused sheet is never proposed again here: if it is at index 0, index 1 is offered,
        // otherwise index 0. The size check above ensures that index 1 exists.
        if (question.ChosenSheet < 0 ||
            question.Sheets[question.ChosenSheet] == QString::fromStdString(refusal.Sheet))
            question.ChosenSheet = IndexOf(question.Sheets, refusal.Sheet) == 0 ? 1 : 0;
        return question;
    }
    const auto remembered = ByHeader.find(refusal.Columns);
    for (const TUnresolvedField& unresolved : refusal.Fields) {
        TColumnQuestion::TField field;
        field.Name = QString::fromStdString(TableFieldName(unresolved.Field));
        // An empty candidate list means that any column of the header may be chosen.
        field.Candidates =
            Texts(unresolved.Candidates.empty() ? refusal.Columns : unresolved.Candidates);
        // The first candidate stands unless a remembered column is among those offered now.
        field.Chosen = 0;
        if (remembered != ByHeader.end())
            for (const TColumnChoice& choice : remembered->second)
                if (choice.Field == unresolved.Field &&
                    IndexOf(field.Candidates, choice.Column) >= 0)
                    field.Chosen = IndexOf(field.Candidates, choice.Column);
        question.Fields << field;
    }
    return question;
}

void TColumnChoiceMemory::Answer(const TableHeaderError& refusal, const TColumnQuestion& question,
                                 TTableOptions& options) {
    if (question.ChosenSheet >= 0 && question.ChosenSheet < question.Sheets.size()) {
        const std::string sheet = question.Sheets[question.ChosenSheet].toStdString();
        SheetBySheets[refusal.Sheets] = sheet;
        // Another sheet has its own header, so the column answers, which belong to the refused
        // one, are dropped.
        if (sheet != refusal.Sheet) {
            options.Sheet = sheet;
            return;
        }
    }
    TColumnChoices& remembered = ByHeader[refusal.Columns];
    for (qsizetype i = 0; i < question.Fields.size() && i < qsizetype(refusal.Fields.size()); ++i) {
        const TColumnQuestion::TField& field = question.Fields[i];
        // A field without a valid choice adds no option and keeps what was remembered for it.
        if (field.Chosen < 0 || field.Chosen >= field.Candidates.size())
            continue;
        const TColumnChoice choice{refusal.Fields[static_cast<std::size_t>(i)].Field,
                                   field.Candidates[field.Chosen].toStdString()};
        options.Columns.push_back(choice);
        // Removing the field's earlier choice first keeps one remembered column for each field.
        std::erase_if(remembered, [&](const TColumnChoice& c) { return c.Field == choice.Field; });
        remembered.push_back(choice);
    }
}

} // namespace zelk
