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
    std::deque<std::string> addresses;        // typed into the address dialog, in turn
    bool sameAddressForTheRest = false;
    bool confirmDelete = true;
    std::optional<QString> folderName;
    QString extractionFolder;
    std::vector<std::string> addressDefaults; // the default text of each address question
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
    std::string LoadAddress(const std::string &defaultText) override
    {
        addressDefaults.push_back(defaultText);
        if (addresses.empty())
            return defaultText;
        std::string typed = addresses.front();
        addresses.pop_front();
        return typed;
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
};
