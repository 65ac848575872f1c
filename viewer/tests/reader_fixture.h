// A temporary folder with the settings, data record and reader environment
// that a load needs, and scripted answers for the questions it asks.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DataFile.h"
#include "Settings.h"

namespace mirel_test {

// Gives a test its own folder on disk and a wired set of objects for loading a data file, with no
// window or user involved. ReaderSetup owns the folder, settings, data record and reader
// environment, and points the environment at its own settings and question hooks. Load writes the
// content to a real file, sets that path as the data file name and runs the reader, turning a
// thrown exception into its message. Questions and notices land in two lists that grow over
// repeated loads until a test clears them. The folder goes away with the object that owns it.
class TempDir {
public:
    TempDir()
    {
        namespace fs = std::filesystem;
        const ::testing::TestInfo *info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The counter keeps two folders of one test apart, the process id those of test programs
        // running at the same time.
        std::string name = std::string("mirel_") + (info ? info->test_suite_name() : "t") + "_" +
                           (info ? info->name() : "x") + "_" + std::to_string(::getpid()) + "_" +
                           std::to_string(Serial()++);
        // Names of parameterised tests contain slashes, which would turn the one folder name into
        // nested folders.
        for (char &c : name)
            if (c == '/')
                c = '_';
        path_ = fs::temp_directory_path() / name;
        // A process id can come round again, so files left by a run that died are cleared first.
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempDir() { std::filesystem::remove_all(path_); }
    std::string File(const std::string &name) const { return (path_ / name).string(); }
    std::string Write(const std::string &name, const std::string &bytes) const
    {
        std::string p = File(name);
        std::ofstream out(p, std::ios::binary);
        out << bytes;
        return p;
    }
    std::string Read(const std::string &name) const
    {
        std::ifstream in(File(name), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

private:
    static int &Serial()
    {
        static int serial = 0;
        return serial;
    }
    std::filesystem::path path_;
};

struct ReaderSetup {
    TempDir dir;
    mirel::UiHooks ui;
    // Takes the address of ui, so ui has to be declared before it and outlive it.
    mirel::Settings settings{&ui};
    mirel::PlotData data;
    mirel::ReaderEnv env;
    std::vector<std::string> asked;      // every question put, in order
    std::vector<std::string> notices;    // every notice shown
    mirel::Answer answer = mirel::Answer::Ignore;

    ReaderSetup()
    {
        settings.SetProgramPath(dir.File("mirel.exe"));
        settings.controls.AttachData(&data);
        env.controls = &settings.controls;
        // The hooks capture this, so a setup must stay where it was built; a copy would still call
        // into the first object.
        env.loadSettingsFile = [this](const std::string &p) { settings.LoadSettingsFile(p); };
        env.ui = &ui;
        ui.ask = [this](const std::string &text, mirel::Buttons) {
            asked.push_back(text);
            return answer;
        };
        ui.notify = [this](const std::string &text) { notices.push_back(text); };
    }

    mirel::ControlModel &controls() { return settings.controls; }

    // Loads `content` as data file `name`; returns "" on success, else the
    // message of the exception.
    std::string Load(const std::string &content, const std::string &name = "data.dat")
    {
        data.fileName = dir.Write(name, content);
        try {
            mirel::LoadPlotData(data, env);
        } catch (const std::exception &e) {
            return e.what();
        }
        return "";
    }
};

}  // namespace mirel_test
