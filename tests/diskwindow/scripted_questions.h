#pragma once

// The disk window's questions answered from a script, with every question
// asked recorded.

#include "disk_window_questions.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

class ScriptedQuestions : public DiskWindowQuestions {
public:
    // The answers to the address question, in turn (nothing: Cancel); the
    // suggested address once they run out.
    std::deque<std::optional<std::uint16_t>> addresses;
    bool sameAddressForTheRest = false;
    bool confirmDelete = true;
    std::optional<QString> folderName;
    QString extractionFolder;
    std::vector<QString> addressAsked;        // the file each address question named
    std::vector<int> forTheRestAsked;         // the number of other plain files, each time
    std::vector<QStringList> deleteAsked;
    std::optional<QString> newName;                 // the answer to a rename
    std::vector<QString> renameAsked;               // the current name, each time
    // What the Properties dialog is left holding, made from what it showed.
    std::function<std::optional<EntryProperties>(const EntryProperties &)> properties;
    std::vector<EntryProperties> propertiesAsked;
    bool deleteProtectedToo = false;
    std::vector<QStringList> protectedAsked;  // what each question about protected files named

    QString ImageToOpen(QWidget *, const QString &) override { return {}; }
    std::optional<NewImageChoice> NewImage(QWidget *, const QString &) override { return std::nullopt; }
    QString ExtractionFolder(QWidget *, const QString &) override { return extractionFolder; }
    QStringList FilesToAdd(QWidget *, const QString &) override { return {}; }
    std::optional<std::uint16_t> LoadAddress(QWidget *, const QString &fileName, std::uint16_t suggested) override
    {
        addressAsked.push_back(fileName);
        if (addresses.empty())
            return suggested;
        const std::optional<std::uint16_t> answer = addresses.front();
        addresses.pop_front();
        return answer;
    }
    bool SameAddressForTheRest(QWidget *, const QString &, int others) override
    {
        forTheRestAsked.push_back(others);
        return sameAddressForTheRest;
    }
    std::optional<QString> NewFolderName(QWidget *) override { return folderName; }
    bool ConfirmDelete(QWidget *, const QStringList &names) override
    {
        deleteAsked.push_back(names);
        return confirmDelete;
    }
    std::vector<QString> aboutShown;
    void ShowAbout(QWidget *, const QString &text) override { aboutShown.push_back(text); }
    std::optional<QString> NewName(QWidget *, const QString &current) override
    {
        renameAsked.push_back(current);
        return newName;
    }
    std::optional<EntryProperties> EditProperties(QWidget *, const EntryProperties &current) override
    {
        propertiesAsked.push_back(current);
        return properties ? properties(current) : std::nullopt;
    }
    bool DeleteProtectedToo(QWidget *, const QStringList &found) override
    {
        protectedAsked.push_back(found);
        return deleteProtectedToo;
    }
    // The answers about files in an extraction's way, in turn; Skip once they run out.
    std::deque<ExistingFileAnswer> existingAnswers;
    std::vector<std::pair<QString, int>> existingAsked; // the path and the others left, each time
    ExistingFileAnswer ReplaceExisting(QWidget *, const QString &path, int othersLeft) override
    {
        existingAsked.emplace_back(path, othersLeft);
        if (existingAnswers.empty())
            return ExistingFileAnswer::Skip;
        const ExistingFileAnswer answer = existingAnswers.front();
        existingAnswers.pop_front();
        return answer;
    }
};
