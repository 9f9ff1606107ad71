# fish completion for calgen(1)

# The databases of the --dir given so far, else of the current directory:
# the base names of the *.hdr files, matched without regard to case.
function __calgen_names
    set -l dir .
    set -l words (commandline -opc)
    for i in (seq (count $words))
        switch $words[$i]
            case --dir
                set -q words[(math $i + 1)]; and set dir $words[(math $i + 1)]
            case '--dir=*'
                set dir (string replace -- --dir= '' $words[$i])
        end
    end
    for f in $dir/*
        test -f $f; or continue
        string match -qri '\.hdr$' -- $f; or continue
        string replace -r '\.[^.]*$' '' -- (basename $f)
    end
end

# A comma-separated list: the names after what was typed up to the last comma.
function __calgen_database_list
    set -l typed (commandline -ct | string replace -r -- '^--databases=' '')
    set -l done (string match -r -- '^.*,' $typed)
    for name in (__calgen_names) all
        echo "$done$name"
    end
end

complete -c calgen -f
complete -c calgen -n 'not string match -q -- "-*" (commandline -ct)' -a '(__calgen_names)' -d database
complete -c calgen -l report -x -a 'month today' -d 'the report without the screen'
complete -c calgen -l month -x -d 'the month of the report (MM/YYYY)'
complete -c calgen -l databases -x -a '(__calgen_database_list)' -d 'the databases to gather'
complete -c calgen -l filter -x -a 'notdone done na all' -d 'which ticklers'
complete -c calgen -l company -d 'a company line under each tickler'
complete -c calgen -l calendar -d "the month's calendar at the top of each page"
complete -c calgen -l details -d 'address and phone lines under each tickler'
complete -c calgen -l months -x -a '(seq 12)' -d 'how many months from --month on'
complete -c calgen -l layout -x -a 'report wall' -d 'the layout of the report'
complete -c calgen -l paper -x -a 'a4 letter a3 legal' -d 'the paper of the PDF'
complete -c calgen -l portrait -d "the wall calendar's pages upright"
complete -c calgen -l width -x -d "the columns of the wall calendar's text grid"
complete -c calgen -l format -x -a 'text utf8 pdf ics html' -d 'the form of the output'
complete -c calgen -l output -r -F -d 'the file to write, - for standard output'
complete -c calgen -l force -d 'replace the output file if it exists'
complete -c calgen -l dir -x -a '(__fish_complete_directories)' -d 'the directory of the databases'
complete -c calgen -l help -d 'the options'
complete -c calgen -l version -d 'the version'
