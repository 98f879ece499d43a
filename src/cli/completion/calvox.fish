# fish completion for calvox: subcommands, their options and the options' values.
set -l subcommands month day dump ics holidays dates terms
set -l actions list add remove upcoming export

complete -c calvox -f
complete -c calvox -n "not __fish_seen_subcommand_from $subcommands" -l help -d 'Print the help and exit'
complete -c calvox -n "not __fish_seen_subcommand_from $subcommands" -l version -d 'Print the version and exit'
complete -c calvox -n "not __fish_seen_subcommand_from $subcommands" -o platform -x -a 'xcb wayland offscreen' -d 'The platform the window uses'

complete -c calvox -n "not __fish_seen_subcommand_from $subcommands" -a month -d 'The month as a grid'
complete -c calvox -n "not __fish_seen_subcommand_from $subcommands" -a day -d 'One day as the panel shows it'
complete -c calvox -n "not __fish_seen_subcommand_from $subcommands" -a dump -d 'One line of 22 columns per day'
complete -c calvox -n "not __fish_seen_subcommand_from $subcommands" -a ics -d 'An iCalendar file of the years'
complete -c calvox -n "not __fish_seen_subcommand_from $subcommands" -a holidays -d "The year's public holidays"
complete -c calvox -n "not __fish_seen_subcommand_from $subcommands" -a dates -d '纪念日: birthdays and anniversaries'
complete -c calvox -n "not __fish_seen_subcommand_from $subcommands" -a terms -d "The year's solar terms, formula and sky"

complete -c calvox -n "__fish_seen_subcommand_from $subcommands" -s h -l help -d 'Print the help and exit'

complete -c calvox -n '__fish_seen_subcommand_from month' -l json -d 'Write JSON'
complete -c calvox -n '__fish_seen_subcommand_from month' -a '(date +%Y-%m)' -d 'This month'

complete -c calvox -n '__fish_seen_subcommand_from day' -l json -d 'Write JSON'
complete -c calvox -n '__fish_seen_subcommand_from day' -l format -x -a '{date} {weekday} {lunar} {year} {zodiac} {term} {festival} {holiday} {moon} {phase_time} {week} {fu} {jiu} {mei} {dates}' -d 'One line from a template'
complete -c calvox -n '__fish_seen_subcommand_from day' -l waybar -d 'One line of JSON for a status bar'
complete -c calvox -n '__fish_seen_subcommand_from day dump' -a '(date +%Y-%m-%d)' -d 'Today'

complete -c calvox -n '__fish_seen_subcommand_from ics' -l holidays -d 'Add the days off and make-up working days'
complete -c calvox -n '__fish_seen_subcommand_from ics' -l only -x -a 'off work' -d 'With --holidays: only the days off or only the working days'
complete -c calvox -n '__fish_seen_subcommand_from ics' -l dates -d 'The 纪念日 of the years instead of the festivals'
complete -c calvox -n '__fish_seen_subcommand_from ics' -l almanac -d 'Add 三伏, 数九 and the Moon phases'
complete -c calvox -n '__fish_seen_subcommand_from ics holidays; and not __fish_seen_subcommand_from import' -a '(date +%Y)' -d 'This year'
complete -c calvox -n '__fish_seen_subcommand_from holidays; and not __fish_seen_subcommand_from import' -l json -d 'Write JSON'
complete -c calvox -n '__fish_seen_subcommand_from holidays; and not __fish_seen_subcommand_from import' -a import -d 'Read a notice and write it as your year file'
complete -c calvox -n '__fish_seen_subcommand_from holidays; and __fish_seen_subcommand_from import' -F -d 'The notice'
complete -c calvox -n '__fish_seen_subcommand_from holidays; and __fish_seen_subcommand_from import' -l dry-run -d 'Only show what the notice says'
complete -c calvox -n '__fish_seen_subcommand_from holidays; and __fish_seen_subcommand_from import' -l replace -d 'Write the year even where its data differs'
complete -c calvox -n '__fish_seen_subcommand_from holidays; and __fish_seen_subcommand_from import' -l source -x -d "The notice's address"

complete -c calvox -n '__fish_seen_subcommand_from month day dump ics' -l terms -x -a 'formula astronomical' -d 'Solar terms by the formula or by the sky'
complete -c calvox -n '__fish_seen_subcommand_from month day dump ics' -l ganzhi -x -a 'lunar jieqi' -d 'Year and month stem-branch by lunar month or by the 节'
complete -c calvox -n '__fish_seen_subcommand_from terms' -l json -d 'Write JSON'
complete -c calvox -n '__fish_seen_subcommand_from terms' -a '(date +%Y)' -d 'This year'

complete -c calvox -n "__fish_seen_subcommand_from dates; and not __fish_seen_subcommand_from $actions" -a list -d 'Every 纪念日 with its next day'
complete -c calvox -n "__fish_seen_subcommand_from dates; and not __fish_seen_subcommand_from $actions" -a add -d 'Add a 纪念日'
complete -c calvox -n "__fish_seen_subcommand_from dates; and not __fish_seen_subcommand_from $actions" -a remove -d 'Remove a 纪念日'
complete -c calvox -n "__fish_seen_subcommand_from dates; and not __fish_seen_subcommand_from $actions" -a upcoming -d 'The 纪念日 of the coming days'
complete -c calvox -n "__fish_seen_subcommand_from dates; and not __fish_seen_subcommand_from $actions" -a export -d 'Bring a calendar folder (vdir) up to date'
complete -c calvox -n '__fish_seen_subcommand_from dates; and __fish_seen_subcommand_from export' -l vdir -x -a '(__fish_complete_directories)' -d 'The calendar folder'
complete -c calvox -n '__fish_seen_subcommand_from dates; and __fish_seen_subcommand_from export' -l years -x -d 'How many years from this one'
complete -c calvox -n '__fish_seen_subcommand_from dates; and __fish_seen_subcommand_from list upcoming' -l json -d 'Write JSON'
complete -c calvox -n '__fish_seen_subcommand_from dates; and __fish_seen_subcommand_from add' -l lunar -x -d 'A lunar date M-D'
complete -c calvox -n '__fish_seen_subcommand_from dates; and __fish_seen_subcommand_from add' -l solar -x -d 'A Gregorian date MM-DD'
complete -c calvox -n '__fish_seen_subcommand_from dates; and __fish_seen_subcommand_from add' -l leap -d 'The lunar month is a leap month (闰)'
complete -c calvox -n '__fish_seen_subcommand_from dates; and __fish_seen_subcommand_from add' -l kind -x -a '生日 纪念日 忌日 其他' -d 'The kind'
complete -c calvox -n '__fish_seen_subcommand_from dates; and __fish_seen_subcommand_from add' -l year -x -d 'The first year'
complete -c calvox -n '__fish_seen_subcommand_from dates; and __fish_seen_subcommand_from add' -l remind -x -a '0 1 3 7 none' -d 'Days before'
complete -c calvox -n '__fish_seen_subcommand_from dates; and __fish_seen_subcommand_from add' -l note -x -d 'A note'
complete -c calvox -n '__fish_seen_subcommand_from dates; and __fish_seen_subcommand_from upcoming' -l days -x -d 'How many days after today'
